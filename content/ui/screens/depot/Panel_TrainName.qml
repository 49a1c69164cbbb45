import QtQuick
import Lumex

// The shown train's name on a ribbon of its rarity's colour.
Item {
    id: root
    width: 480
    height: 96
    Script { type: "TrainNamePanelPoolable"; fields: ({ nameTxt: name }) }
    // The rarity the panel is made for, from its key.
    property var variants: []
    readonly property color rarityColour: variants.indexOf("Legendary") >= 0 ? Theme.rarities[3]
        : variants.indexOf("Epic") >= 0 ? Theme.rarities[2] : variants.indexOf("Rare") >= 0 ? Theme.rarities[1]
        : Theme.rarities[0]
    RoundedBox {
        anchors.centerIn: parent
        width: Math.min(root.width, name.implicitWidth + 4 * Theme.spacing)
        height: root.height
        radius: Theme.radius
        color: Theme.card
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 12; radius: 6; color: root.rarityColour }
        Heading {
            id: name
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -4
            width: Math.min(implicitWidth, root.width - 2 * Theme.spacing)
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
        }
    }
}
