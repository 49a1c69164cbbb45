import QtQuick
import Lumex.Widgets

// The quest giver Rosa.
QuestGiverFigure { portrait: "Portrait_Rosa" }
