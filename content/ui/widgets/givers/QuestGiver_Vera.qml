import QtQuick
import Lumex.Widgets

// The quest giver Vera.
QuestGiverFigure { portrait: "Portrait_Vera" }
