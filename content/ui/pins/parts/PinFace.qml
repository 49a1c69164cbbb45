import QtQuick
import Lumex

// The round face of a pin over its point: a card-coloured disc on its lip with a tip below, pressed like a button.
// What it shows goes inside it; it stands on the point it points at.
Item {
    id: face
    readonly property string kind: "Button"
    property string text: ""
    property bool dimmed: false
    // Held down from its press until the answer comes.
    property bool waiting: false
    property string variant: ""
    property int diameter: 104
    readonly property bool pressed: touch.pressed
    default property alias content: disc.data
    signal clicked()

    objectName: "PinButton"
    Script { type: "UIButton" }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }

    width: diameter
    height: diameter + tip.height - 6
    x: -width / 2
    y: -height

    RoundedBox {
        id: tip
        width: 28
        height: 28
        rotation: 45
        anchors.horizontalCenter: parent.horizontalCenter
        y: disc.height - height / 2 - 4
        color: Theme.lip
        radius: 4
    }
    // The disc on its lip, which peeks out below it: one picture.
    RoundedBox {
        id: disc
        width: face.diameter
        height: face.diameter - Theme.lipHeight / 2
        y: face.pressed ? Theme.lipHeight / 4 : 0
        radius: width / 2
        color: face.enabled ? Theme.card : Theme.disabled
        lipColor: Theme.lip
        lipTop: Theme.lipHeight / 2
        Behavior on y { NumberAnimation { duration: 80 } }
    }
    MouseArea {
        id: touch
        anchors.fill: disc
        enabled: face.enabled
        onClicked: face.clicked()
    }
}
