import QtQuick
import Lumex
import Lumex.Widgets

// A map's card in the continent's list: its picture, number and name. The open card is taller and shows the button
// that goes to the map; a locked one is greyed under its lock.
Item {
    id: root
    width: parent ? parent.width : 472
    height: 230

    Script {
        type: "MapContinentWidget"
        fields: ({ mapName: name, mapNumber: number, btn: press, btnOpen: open, mapImage: picture,
                   grayFilter: filter, lockedIcon: lock, btnOpenCanvasGroup: openGroup })
    }

    Card { anchors.fill: parent; colour: Theme.track }
    AddressableIcon {
        id: picture
        x: Theme.spacing
        width: 140
        height: 140
        // A locked map's picture comes grey as it is read, so that the card needs no layer and shader of its own.
        drawnAsPicture: true
        y: (Math.min(root.height, 230) - Theme.lipHeight - height) / 2
    }

    // The map's number on the corner of its picture.
    RoundedBox {
        x: picture.x - 8
        y: picture.y - 8
        width: 60
        height: 60
        radius: 30
        color: Theme.premium
        borderColor: Theme.card
        borderWidth: 4
        Label {
            id: number
            anchors.centerIn: parent
            color: Theme.onColour
        }
    }
    Heading {
        id: name
        x: picture.x + picture.width + Theme.spacing
        width: root.width - x - Theme.spacing
        y: picture.y + (picture.height - height) / 2
        wrapMode: Text.NoWrap
    }

    // Greys a map the player's level does not reach yet.
    Rectangle {
        id: filter
        anchors.fill: parent
        anchors.bottomMargin: Theme.lipHeight
        radius: Theme.radius
        color: Theme.shade
    }

    Icon {
        id: lock
        key: "Icon_Lock"
        x: picture.x + (picture.width - width) / 2
        y: picture.y + (picture.height - height) / 2
        width: 84
        height: 84
    }

    // Over the picture and the name, under the open button.
    Pressable {
        id: press
        anchors.fill: parent
    }
    Group {
        id: openGroup
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Theme.gap
        anchors.bottomMargin: Theme.gap + Theme.lipHeight
        height: Theme.controlHeight
        visible: opacity > 0
        GameButton {
            id: open
            anchors.fill: parent
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Continent/GoToMap" }) }
            }
        }
    }
}
