import QtQuick
import Lumex.Widgets

// One train of a refinery's list: what it would carry, its trip, and its speed-up.
TrainCard {}
