import QtQuick

import Lumex.Widgets

// The mayor, beside the fortune wheel.
QuestGiverFigure { portrait: "Onboarding_Widget_Mayor_E02" }
