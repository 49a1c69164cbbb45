import QtQuick
import Lumex.Widgets

// The quest giver Otis.
QuestGiverFigure { portrait: "Portrait_Otis" }
