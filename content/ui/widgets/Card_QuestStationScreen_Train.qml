import QtQuick
import Lumex.Widgets

// One train of a quest station's or a building site's list: the units it would take from the warehouse, and its trip.
TrainCard { widgetType: "QuestGiverTrainWidget" }
