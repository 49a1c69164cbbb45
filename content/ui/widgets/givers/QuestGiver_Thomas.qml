import QtQuick
import Lumex.Widgets

// The quest giver Thomas.
QuestGiverFigure { portrait: "Portrait_Thomas" }
