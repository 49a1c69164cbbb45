import QtQuick
import Lumex
import Lumex.Widgets

// A tab of the shop: its name on a button that stands out while its tab is shown, with a red mark in its corner while
// the tab holds something the player has not seen there.
Item {
    id: root
    property string key: ""
    // The most the row can give each tab; the name shrinks to fit a narrower button.
    property real share: Number.POSITIVE_INFINITY
    width: button.width
    height: Theme.controlHeight

    Script { type: "ShopTabButton"; fields: ({ tabKey: root.key, button: button, badge: mark, selected: chosen }) }

    Item { id: chosen; visible: false }
    GameButton {
        id: button
        objectName: "ShopTab_" + root.key
        width: Math.min(Math.max(200, implicitWidth), root.share)
        colour: chosen.visible ? Theme.collect : Theme.neutral
    }
    Rectangle {
        id: mark
        visible: false
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: -10
        width: 36
        height: 36
        radius: 18
        color: Theme.stop
        border.color: Theme.card
        border.width: 4
    }
}
