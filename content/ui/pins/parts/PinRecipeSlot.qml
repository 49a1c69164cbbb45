import QtQuick
import Lumex
import Lumex.Widgets

// One recipe input under a pin: the good's icon over a bar of how much of it the destination holds, green once a
// production's worth is there.
RoundedBox {
    id: slot
    width: 60
    height: 72
    radius: Theme.smallRadius
    color: Theme.card
    borderColor: Theme.lip
    borderWidth: 2
    visible: false

    Script { type: "PinRecipe"; fields: ({ uiIconStrokeGroup: icon, uiProgressImage: bar }) }

    IconStrokeGroup {
        id: icon
        width: 44
        height: 44
        anchors.horizontalCenter: parent.horizontalCenter
        y: 6
    }
    PinBar {
        id: bar
        width: parent.width - 14
        height: 8
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 7
    }
}
