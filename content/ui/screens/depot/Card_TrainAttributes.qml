import QtQuick
import Lumex
import Lumex.Widgets

// The shown train's card: its name, home map, rarity and class, and for a train of the player's its evolution stars,
// its capacity now and after the next evolution, and the evolve button.
Card {
    id: root
    width: 560
    height: content.height + 2 * Theme.spacing + Theme.lipHeight
    property var variants: []

    Script {
        type: "TrainInfoCardPoolable"
        fields: ({ nameText: name, regionText: region, rarityText: rarity, engineTypeWidget: engine,
                   ownedTrainInfo: owned, notOwnedInfo: notOwnedText, evolutionStarsWidget: stars,
                   maxCapacityGroup: capacity, maxCapacityText: maxCapacity, capacityIncreaseText: increase,
                   infoMaxLevel: topEvolution, evolveButton: evolve, evolveButtonStyleChanger: evolve.priceStyle,
                   notOwnedRibbon: ribbon, notification: mark })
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

    Column {
        id: content
        x: Theme.spacing
        y: Theme.spacing
        width: parent.width - 2 * Theme.spacing
        spacing: 10

        Heading { id: name; width: parent.width - (ribbon.visible ? ribbon.width + Theme.gap : 0); wrapMode: Text.NoWrap; elide: Text.ElideRight }
        Row {
            spacing: Theme.gap
            Label { id: rarity; font.pixelSize: Theme.smallTextSize + 2; wrapMode: Text.NoWrap }
            Label { text: "·"; color: Theme.muted }
            Label { id: region; color: Theme.muted; font.pixelSize: Theme.smallTextSize + 2; wrapMode: Text.NoWrap }
        }
        Row {
            id: engine
            spacing: 8
            Script { type: "EngineTypeWidget"; fields: ({ typeName: engineName, icon: engineIcon }) }
            AddressableIcon { id: engineIcon; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
            Label { id: engineName; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
        }
        Item { width: 1; height: 6 }
        Item {
            id: owned
            width: parent.width
            height: ownedColumn.height
            Column {
                id: ownedColumn
                width: parent.width
                spacing: 14
                Row {
                    spacing: Theme.gap
                    Label { text: "Evolution"; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Item {
                        id: stars
                        width: starRow.width
                        height: 44
                        Script { type: "EvolutionStarsWidget" }
                        Row {
                            id: starRow
                            spacing: 6
                            AddressableIcon { id: star1; width: 44; height: 44; Script { type: "EvolutionStar"; fields: ({ icon: star1 }) } }
                            AddressableIcon { id: star2; width: 44; height: 44; Script { type: "EvolutionStar"; fields: ({ icon: star2 }) } }
                            AddressableIcon { id: star3; width: 44; height: 44; Script { type: "EvolutionStar"; fields: ({ icon: star3 }) } }
                        }
                    }
                }
                Row {
                    id: capacity
                    spacing: 10
                    Icon { key: "Icon_Base_Capacity"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                    Label { text: "Top capacity"; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: maxCapacity; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                    Label { id: increase; color: Theme.go; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                }
                PriceButton {
                    id: evolve
                    width: parent.width
                    variant: "premium"
                    Rectangle {
                        visible: mark.tag === "show"
                        anchors.right: parent.right
                        anchors.top: parent.top
                        anchors.margins: -8
                        width: 36
                        height: 36
                        radius: 18
                        color: Theme.stop
                        border.color: Theme.card
                        border.width: 4
                    }
                }
                Label {
                    id: topEvolution
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.go
                    text: "Fully evolved"
                }
            }
        }
        Label {
            id: notOwnedText
            width: parent.width
            color: Theme.muted
            text: "Win this train from a train box to add it to your depot."
        }
    }
    Rectangle {
        id: ribbon
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacing
        width: ribbonText.implicitWidth + 2 * Theme.gap
        height: 44
        radius: 22
        color: Theme.tray
        Label { id: ribbonText; anchors.centerIn: parent; text: "Not owned"; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
    }
}
