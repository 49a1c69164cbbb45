import QtQuick
import Lumex

// The soft light of a train's rarity, behind its name: brightest in the middle, fading out to the edges.
Item {
    id: root
    width: 440
    height: 136
    Script { type: "RarityGlowPoolable" }
    // The rarity the glow is made for, from its key.
    property var variants: []
    readonly property color rarityColour: variants.indexOf("Legendary") >= 0 ? Theme.rarities[3]
        : variants.indexOf("Epic") >= 0 ? Theme.rarities[2] : variants.indexOf("Rare") >= 0 ? Theme.rarities[1]
        : Theme.rarities[0]
    Repeater {
        model: 4
        Rectangle {
            anchors.centerIn: parent
            width: root.width - index * root.width / 8
            height: root.height - index * root.height / 8
            radius: height / 2
            color: root.rarityColour
            opacity: 0.12 + index * 0.04
        }
    }
}
