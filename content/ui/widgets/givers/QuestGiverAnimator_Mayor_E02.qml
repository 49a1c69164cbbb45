import QtQuick

import Lumex.Widgets

// The mayor, beside the fortune wheel.
QuestGiverFigure { portrait: "Portrait_Amos" }
