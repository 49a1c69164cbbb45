import QtQuick
import Lumex.Widgets

// The fair's quest giver Ezra.
QuestGiverFigure { portrait: "Icon_Giver_Ezra" }
