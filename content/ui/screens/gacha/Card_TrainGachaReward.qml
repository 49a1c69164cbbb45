import QtQuick
import Lumex
import Lumex.Widgets

// The card of a won train: its name, home map, rarity, class and capacity, and the button that takes it. For a train
// the player already had it says so and shows what the train turns into, with the button that converts it.
Card {
    id: root
    width: 560
    height: content.height + 2 * Theme.spacing + Theme.lipHeight
    property var variants: []

    Script {
        type: "TrainGachaRewardCardPoolable"
        fields: ({ regionTitleText: regionTitle, rarityTitleText: rarityTitle, engineTitleText: engineTitle,
                   trainCapacityText: capacityTitle, nameText: name, regionText: region, rarityText: rarity,
                   ownedHeaderText: ownedHeader, ownedBodyText: ownedBody, engineTypeWidget: engine,
                   newTrainInfoCargoAttributeComponentWithSlider: capacity, trainDetailPriceWidget: price,
                   newTrainInfo: newInfo, conversionInfo: conversion, claimButton: claim, convertButton: convert })
    }

    Column {
        id: content
        x: Theme.spacing
        y: Theme.spacing
        width: parent.width - 2 * Theme.spacing
        spacing: 12

        // The narrator's window keeps clear of the train's name.
        Heading {
            id: name
            width: parent.width
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            Script { type: "OnboardingKeepClearComponent" }
        }
        Grid {
            columns: 2
            columnSpacing: Theme.spacing
            rowSpacing: 8
            Label { id: regionTitle; color: Theme.muted; wrapMode: Text.NoWrap }
            Label { id: region; wrapMode: Text.NoWrap }
            Label { id: rarityTitle; color: Theme.muted; wrapMode: Text.NoWrap }
            Label { id: rarity; wrapMode: Text.NoWrap }
            Label { id: engineTitle; color: Theme.muted; wrapMode: Text.NoWrap; height: 40; verticalAlignment: Text.AlignVCenter }
            Row {
                id: engine
                spacing: 8
                Script { type: "EngineTypeWidget"; fields: ({ typeName: engineName, icon: engineIcon }) }
                AddressableIcon { id: engineIcon; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                Label { id: engineName; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
            }
        }

        // A new train: its capacity against the top of its evolution.
        Item {
            id: newInfo
            width: parent.width
            height: visible ? 84 : 0
            Item {
                id: capacity
                anchors.fill: parent
                Script {
                    type: "TrainAttributeComponentWithSlider"
                    fields: ({ currentValueTxt: current, maxValueTxt: top, upgradeValueTxt: gain,
                               currentSlider: currentBar, upgradeSlider: gainBar })
                }
                Row {
                    spacing: 8
                    Icon { key: "Icon_Base_Capacity"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: capacityTitle; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
                }
                Row {
                    anchors.right: parent.right
                    spacing: 6
                    Label { id: current; wrapMode: Text.NoWrap }
                    Label { id: gain; color: Theme.go; wrapMode: Text.NoWrap }
                    Label { text: "/"; color: Theme.muted }
                    Label { id: top; color: Theme.muted; wrapMode: Text.NoWrap }
                }
                component Bar: Item {
                    id: bar
                    readonly property string kind: "Slider"
                    property real from: 0
                    property real to: 1
                    property real value: 0
                    property color fill: Theme.gold
                    signal moved()
                    ProgressBar { anchors.fill: parent; value: bar.value; fill: bar.fill }
                }
                Item {
                    y: 54
                    width: parent.width
                    height: 22
                    Bar { id: gainBar; anchors.fill: parent; fill: Theme.go }
                    Bar { id: currentBar; anchors.fill: parent; fill: Theme.gold; opacity: 0.95 }
                }
            }
        }

        // A duplicate: what it turns into.
        Column {
            id: conversion
            width: parent.width
            spacing: 8
            Label { id: ownedHeader; width: parent.width; font.bold: true }
            Label { id: ownedBody; width: parent.width; color: Theme.muted }
            Rectangle {
                width: parent.width
                height: 64
                radius: 32
                color: Theme.track
                Item {
                    id: price
                    anchors.fill: parent
                    Script { type: "MultipleCurrenciesPriceWidget"; fields: ({ rewardContainer: priceRow }) }
                    Row {
                        id: priceRow
                        readonly property string kind: "Group"
                        anchors.centerIn: parent
                        spacing: Theme.spacing
                    }
                }
            }
        }

        GameButton { id: claim; width: parent.width }
        GameButton { id: convert; width: parent.width }
    }
}
