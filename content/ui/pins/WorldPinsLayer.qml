import QtQuick
import Lumex

// The layer over the map that holds the pins, placed by the world pins manager as the camera moves.
Item {
    id: layer
    anchors.fill: parent
    // The tutorial's lock dims the map; the pins it leaves usable stand over the dimming.
    property bool onboardingDim: false
    Script { type: "WorldPinsManager" }
    Rectangle {
        anchors.fill: parent
        z: 2
        color: Theme.shade
        opacity: layer.onboardingDim ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: Theme.motion } }
    }
}
