import QtQuick
import Lumex.Widgets

// The quest giver June.
QuestGiverFigure { portrait: "Portrait_June" }
