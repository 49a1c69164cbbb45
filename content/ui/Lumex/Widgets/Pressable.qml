import QtQuick
import Lumex

// The game's button without a face of its own: whatever it lies over is what the player presses, and it sinks a
// little while held.
Item {
    id: root
    readonly property string kind: "Button"
    property string text: ""
    property bool dimmed: false
    // Held down from its press until the answer comes.
    property bool waiting: false
    property string variant: ""
    // What sinks while pressed; the parent by default.
    property Item target: parent
    readonly property bool pressed: touch.pressed
    signal clicked()

    Script { type: "UIButton" }
    Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }

    Binding { target: root.target; property: "scale"; value: root.pressed || root.waiting ? 0.95 : 1.0; when: root.target !== null }
    MouseArea {
        id: touch
        anchors.fill: parent
        enabled: root.enabled
        onClicked: root.clicked()
    }
}
