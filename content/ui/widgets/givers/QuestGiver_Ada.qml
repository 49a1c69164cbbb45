import QtQuick
import Lumex.Widgets

// The fair's quest giver Ada.
QuestGiverFigure { portrait: "Icon_Giver_Ada" }
