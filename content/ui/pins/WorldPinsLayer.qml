import QtQuick
import Lumex

// The layer over the map that holds the pins, placed by the world pins manager as the camera moves.
Item {
    anchors.fill: parent
    Script { type: "WorldPinsManager" }
}
