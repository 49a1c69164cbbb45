import QtQuick
import Lumex.Widgets

// The quest giver Mabel.
QuestGiverFigure { portrait: "Portrait_Mabel" }
