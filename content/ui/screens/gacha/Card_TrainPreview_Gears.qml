import QtQuick
import Lumex
import Lumex.Widgets

// One gear amount a gear box can give: its icon, name and amount, framed in gold while selected.
Item {
    id: root
    width: 240
    height: 300
    // A row lays its cards out across, and this keeps each at the row's top however it was placed.
    anchors.top: parent ? parent.top : undefined
    property var variants: []

    Script {
        type: "GearsCardPoolable"
        fields: ({ gearsImage: icon, gearsBtn: press, gearsText: name, amountText: amount, animator: look,
                   ribbon: ribbon })
    }
    StateAnimator {
        id: look
        parameters: [{ Name: "Select" }, { Name: "Deselect" }]
        layers: [{
            Name: "Card", Entry: "Normal",
            States: [{ Name: "Normal", Tag: "" }, { Name: "Selected", Tag: "selected" }],
            Transitions: [{ From: "Any", To: "Selected", Trigger: "Select" }, { From: "Any", To: "Normal", Trigger: "Deselect" }]
        }]
    }

    Card {
        anchors.fill: parent
        Button {
            id: press
            anchors.fill: parent
            colour: "transparent"
            Script { type: "UIButton" }
        }
        Column {
            anchors.centerIn: parent
            spacing: Theme.gap
            IconStrokeGroup { id: icon; width: 120; height: 120; anchors.horizontalCenter: parent.horizontalCenter }
            Label { id: name; width: 200; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.NoWrap; elide: Text.ElideRight }
            Heading { id: amount; anchors.horizontalCenter: parent.horizontalCenter; wrapMode: Text.NoWrap }
        }
        Rectangle { id: ribbon; visible: false; width: 0; height: 0 }
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: Theme.lipHeight
            radius: Theme.radius
            color: "transparent"
            border.width: 6
            border.color: Theme.gold
            visible: look.tag === "selected"
        }
    }
}
