import QtQuick
import Lumex
import Lumex.Widgets

// A map's pin on the continent: a disc with the map's number over its name. The map shown glows gold, another the
// player may go to stands on a shadow, and one the level does not reach yet is locked.
Item {
    id: root
    width: 150
    height: 170
    // The pin stands at its placement, its point on the spot.
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 2 - height / 2 : 0

    Script {
        type: "MapPinComponent"
        fields: ({ mapName: name, mapIndexText: number, btn: press, glow: glow, shadow: shadow, lockedIcon: lock,
                   lockedElipse: lockRing })
    }

    Rectangle {
        id: shadow
        width: 90
        height: 26
        radius: 13
        anchors.horizontalCenter: parent.horizontalCenter
        y: 108
        color: Theme.shade
    }
    Rectangle {
        id: glow
        width: 132
        height: 132
        radius: 66
        anchors.horizontalCenter: parent.horizontalCenter
        y: -6
        color: "transparent"
        border.width: 10
        border.color: Theme.gold
        SequentialAnimation on opacity {
            running: glow.visible
            loops: Animation.Infinite
            NumberAnimation { from: 1; to: 0.45; duration: 900; easing.type: Easing.InOutSine }
            NumberAnimation { from: 0.45; to: 1; duration: 900; easing.type: Easing.InOutSine }
        }
    }
    RoundedBox {
        id: disc
        width: 104
        height: 104
        radius: 52
        anchors.horizontalCenter: parent.horizontalCenter
        y: 8
        color: lock.visible ? Theme.disabled : Theme.premium
        borderColor: Theme.card
        borderWidth: 6
        Label {
            id: number
            anchors.centerIn: parent
            visible: !lock.visible
            color: Theme.onColour
            font.pixelSize: Theme.headingSize
        }
    }
    Rectangle {
        id: lockRing
        width: 120
        height: 120
        radius: 60
        anchors.centerIn: disc
        color: "transparent"
        border.width: 4
        border.color: Theme.ink
        opacity: 0.6
    }
    Icon {
        id: lock
        key: "Icon_Lock"
        anchors.centerIn: disc
        width: 56
        height: 56
    }
    RoundedBox {
        anchors.horizontalCenter: parent.horizontalCenter
        y: disc.y + disc.height - 4
        width: name.implicitWidth + 2 * Theme.gap
        height: 44
        radius: 22
        stretches: true
        color: Theme.card
        borderColor: Theme.lip
        borderWidth: 3
        Label {
            id: name
            anchors.centerIn: parent
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.NoWrap
        }
    }
    Pressable {
        id: press
        anchors.fill: parent
    }
}
