import QtQuick
import Lumex.Widgets

// The quest giver Gus.
QuestGiverFigure { portrait: "Portrait_Gus" }
