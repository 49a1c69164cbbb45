import QtQuick
import Lumex.Widgets

// One train of the mine's list: what it would load, its trip, and what it brought.
TrainCard {}
