import QtQuick
import Lumex.Widgets

// The quest giver Wade.
QuestGiverFigure { portrait: "Portrait_Wade" }
