import QtQuick
import Lumex.Widgets

// The fair's quest giver Hank.
QuestGiverFigure { portrait: "Icon_Giver_Hank" }
