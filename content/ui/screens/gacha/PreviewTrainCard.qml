import QtQuick
import Lumex
import Lumex.Widgets

// One train an offer can give, on its rarity's colour: its name, picture and capacity, stamped when the player owns it
// already, framed in gold while selected.
Item {
    id: root
    width: 240
    height: 300
    // A row lays its cards out across, and this keeps each at the row's top however it was placed.
    anchors.top: parent ? parent.top : undefined
    // The rarity the card is made for, from its key.
    property var variants: []
    readonly property color rarityColour: variants.indexOf("Legendary") >= 0 ? Theme.rarities[3]
        : variants.indexOf("Epic") >= 0 ? Theme.rarities[2] : variants.indexOf("Rare") >= 0 ? Theme.rarities[1]
        : Theme.rarities[0]

    Script {
        type: "PreviewTrainCardPoolable"
        fields: ({ trainImage: picture, trainBtn: press, trainText: name, animator: look, ribbon: ribbon,
                   ownedStamp: owned, trainCapacityComponent: capacity })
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
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        Rectangle {
            id: header
            width: parent.width
            height: 56
            radius: Theme.radius
            color: root.rarityColour
            Rectangle { width: parent.width; height: parent.radius; anchors.bottom: parent.bottom; color: parent.color }
            Label {
                id: name
                anchors.centerIn: parent
                width: parent.width - 2 * Theme.gap
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.NoWrap
                elide: Text.ElideRight
            }
        }
        AddressableIcon {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: header.height + 10
            width: 200
            height: 130
        }
        Item {
            id: capacity
            anchors.horizontalCenter: parent.horizontalCenter
            y: picture.y + picture.height + 12
            width: capacityLine.width
            height: 40
            visible: false
            Script { type: "TrainAttributeComponent"; fields: ({ currentTxt: current, maxTxt: top }) }
            Row {
                id: capacityLine
                spacing: 6
                Icon { key: "Icon_Base_Capacity"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
                Label { id: current; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                Label { text: "/"; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                Label { id: top; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
            }
        }
        Rectangle {
            id: owned
            visible: false
            anchors.right: parent.right
            anchors.rightMargin: Theme.gap
            y: header.height + Theme.gap
            width: ownedLabel.implicitWidth + 2 * Theme.gap
            height: 40
            radius: height / 2
            color: Theme.go
            rotation: 8
            Label {
                id: ownedLabel
                anchors.centerIn: parent
                text: "Owned"
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize - 4
                wrapMode: Text.NoWrap
            }
        }
        Rectangle {
            id: ribbon
            visible: false
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + 6
            width: parent.width - 4 * Theme.gap
            height: 8
            radius: 4
            color: Theme.gold
        }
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
