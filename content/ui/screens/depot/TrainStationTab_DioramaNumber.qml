import QtQuick
import Lumex

// A map's tab of the depot: its number and name, lit while its trains are shown, with a mark when one can improve.
Item {
    id: root
    width: 340
    height: Theme.controlHeight
    readonly property bool isSelected: animator.tag === "selected"

    Script {
        type: "TrainStationTabPoolable"
        fields: ({ text: name, btn: tab, animator: animator, dioramaNumberText: number, notification: mark })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Selected" }, { Name: "Normal" }]
        layers: [{
            Name: "Tab", Entry: "Normal",
            States: [{ Name: "Normal", Tag: "normal" }, { Name: "Selected", Tag: "selected" }],
            Transitions: [{ From: "Any", To: "Selected", Trigger: "Selected" }, { From: "Any", To: "Normal", Trigger: "Normal" }]
        }]
    }
    StateAnimator {
        id: mark
        parameters: [{ Name: "Show" }, { Name: "Hidden" }]
        layers: [{
            Name: "Mark", Entry: "Hidden",
            States: [{ Name: "Hidden", Tag: "" }, { Name: "Show", Tag: "show" }],
            Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hidden", Trigger: "Hidden" }]
        }]
    }

    Button {
        id: tab
        anchors.fill: parent
        colour: root.isSelected ? Theme.premium : Theme.tray
        caption.visible: false
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        Row {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: (tab.pressed ? Theme.lipHeight / 2 : 0) - Theme.lipHeight / 2
            spacing: Theme.gap
            Rectangle {
                width: 48
                height: 48
                radius: 24
                color: Theme.card
                anchors.verticalCenter: parent.verticalCenter
                Label {
                    id: number
                    anchors.fill: parent
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: Theme.smallTextSize
                }
            }
            Label {
                id: name
                anchors.verticalCenter: parent.verticalCenter
                color: Theme.onColour
                wrapMode: Text.NoWrap
                width: Math.min(implicitWidth, root.width - 120)
                elide: Text.ElideRight
            }
        }
    }
    // Something of this map's trains can be improved.
    Rectangle {
        visible: mark.tag === "show"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -8
        width: 40
        height: 40
        radius: 20
        color: Theme.stop
        border.color: Theme.card
        border.width: 4
        Label { anchors.centerIn: parent; text: "!"; color: Theme.onColour; font.pixelSize: Theme.smallTextSize }
    }
}
