import QtQuick
import Lumex
import Lumex.Widgets

// One train on the depot's turntable, filling the window: its name at the top, its card at the left and its star
// level at the bottom right, with arrows to the next and previous train. The eye hides all but the train, which turns
// as the player drags across it.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "TrainDetailView"
        fields: ({ currencyWidgetController: currencies, closeBtn: close, togglePreviewBtn: showAgain,
                   nextBtn: next, previousBtn: previous, previewBtn: preview, trainInfoCard: infoCard,
                   trainUpgradeWidget: upgrade, trainNamePanelContainer: namePanel, cameraOutput: output,
                   rotationController: turntable, animator: animator, splashScreen: splash,
                   rarityGlow: glow, starLevelDetail: starDetail,
                   evolutionSparkles: sparkles })
    }
    StateAnimator {
        id: animator
        parameters: [{ Name: "Hide UI" }, { Name: "Show UI" }]
        layers: [{
            Name: "Interface", Entry: "Shown",
            States: [
                { Name: "Shown", Tag: "shown" },
                { Name: "Hiding", Tag: "hiding", Duration: 0.2, Next: "Hidden" },
                { Name: "Hidden", Tag: "hidden" },
                { Name: "Showing", Tag: "showing", Duration: 0.2, Next: "Shown" }
            ],
            Transitions: [{ From: "Any", To: "Hiding", Trigger: "Hide UI" }, { From: "Any", To: "Showing", Trigger: "Show UI" }]
        }]
    }
    readonly property real interfaceIn: animator.tag === "hidden" ? 0 : animator.tag === "hiding" ? 1 - animator.progress
                                      : animator.tag === "showing" ? animator.progress : 1

    // The depot's picture, and the drag that turns the turntable.
    Item { id: output; anchors.fill: parent }
    TouchArea {
        anchors.fill: parent
        Script { id: turntable; type: "RotationController" }
    }
    Rectangle {
        id: splash
        anchors.fill: parent
        color: Theme.tray
        Label { anchors.centerIn: parent; text: "Opening the depot…"; color: Theme.onColour }
    }

    // Brings the interface back after a look at the train alone; under the interface's own buttons while it shows.
    IconButton {
        id: showAgain
        iconName: "Icon_Back"
        colour: Theme.premium
        x: Theme.spacing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: Theme.spacing
        opacity: 1 - root.interfaceIn
        Script { type: "UIButton" }
    }

    Item {
        id: ui
        anchors.fill: parent
        opacity: root.interfaceIn
        visible: opacity > 0

        // The rarity's glow behind the name panel.
        Item {
            id: glow
            x: namePanel.x + (namePanel.width - width) / 2
            y: namePanel.y + (namePanel.height - height) / 2
            width: 440
            height: 136
            Script { type: "RarityGlowComponent" }
        }
        Item {
            id: namePanel
            x: Theme.spacing
            y: Theme.spacing
            width: 480
            height: 96
        }
        Row {
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            y: Theme.spacing
            spacing: Theme.gap
            CurrencyBar { id: currencies; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
            IconButton { id: close; Script { type: "UIButton" } }
        }
        Item {
            id: infoCard
            x: Theme.spacing
            y: namePanel.y + namePanel.height + Theme.gap
            width: 560
            height: 520
            Script { type: "TrainInfoCardComponent" }
            // The evolution tutorial speaks of this card's bar: the narrator's window leaves it in sight.
            Script { type: "OnboardingKeepClearComponent" }
        }
        // Sparkles over the card's evolution stars when the train evolves.
        Particles {
            id: sparkles
            x: infoCard.x + 160
            y: infoCard.y + 200
            width: 160
            height: 40
            z: 1
        }
        // The star level, in the corner of the train's card: gold at the top of the train's evolution.
        Item {
            id: starDetail
            x: infoCard.x + infoCard.width - width - Theme.gap
            y: infoCard.y + Theme.gap
            width: 84
            height: 84
            Script {
                type: "StarLevelDetailComponent"
                fields: ({ animator: starDetailLook, levelTxt: starLevelText, maxLevelTxt: maxStarLevelText })
            }
            StateAnimator {
                id: starDetailLook
                parameters: [{ Name: "Level_Maxed", Kind: "Bool" }]
                layers: [{
                    Name: "Level", Entry: "Climbing",
                    States: [{ Name: "Climbing", Tag: "" }, { Name: "Maxed", Tag: "maxed" }],
                    Transitions: [{ From: "Climbing", To: "Maxed", Conditions: [{ Parameter: "Level_Maxed", Test: "IsTrue" }] },
                                  { From: "Maxed", To: "Climbing", Conditions: [{ Parameter: "Level_Maxed", Test: "IsFalse" }] }]
                }]
            }
            readonly property bool maxed: starDetailLook.tag === "maxed"
            Icon {
                anchors.fill: parent
                key: starDetail.maxed ? "Icon_LevelStar_Gold" : "Icon_LevelStar_Gold_Empty"
            }
            Label {
                id: starLevelText
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 4
                visible: !starDetail.maxed
                color: Theme.onColour
                wrapMode: Text.NoWrap
            }
            Label {
                id: maxStarLevelText
                anchors.centerIn: parent
                anchors.verticalCenterOffset: 4
                visible: starDetail.maxed
                color: Theme.ink
                wrapMode: Text.NoWrap
            }
        }
        IconButton {
            id: previous
            iconName: "Icon_ArrowLeft"
            colour: Theme.premium
            x: infoCard.x + infoCard.width + Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        IconButton {
            id: next
            iconName: "Icon_ArrowRight"
            colour: Theme.premium
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            Script { type: "UIButton" }
            Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        }
        IconButton {
            id: preview
            iconName: "Icon_Camera"
            colour: Theme.tray
            x: Theme.spacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.spacing
            Script { type: "UIButton" }
        }

        // The star level: capacity against the top of this evolution, and the upgrade with its price.
        Card {
            id: upgrade
            Script { type: "OnboardingKeepClearComponent" }
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.spacing
            width: 640
            height: 370
            Script {
                type: "TrainUpgradeWidget"
                fields: ({ maxLevelInfo: topLevel, upgradeBtn: upgradeButton, upgradeButtonNotification: upgradeMark,
                           multipleCurrenciesPriceWidget: price, trainCapacityComponent: capacity })
            }
            StateAnimator {
                id: upgradeMark
                parameters: [{ Name: "Show" }, { Name: "Hidden" }]
                layers: [{
                    Name: "Mark", Entry: "Hidden",
                    States: [{ Name: "Hidden", Tag: "" }, { Name: "Show", Tag: "show" }],
                    Transitions: [{ From: "Any", To: "Show", Trigger: "Show" }, { From: "Any", To: "Hidden", Trigger: "Hidden" }]
                }]
            }
            Column {
                x: Theme.spacing
                y: Theme.spacing
                width: parent.width - 2 * Theme.spacing
                spacing: 12
                Item {
                    id: capacity
                    width: parent.width
                    height: 96
                    Script {
                        type: "TrainAttributeComponentWithSlider"
                        fields: ({ currentValueTxt: current, maxValueTxt: top, upgradeValueTxt: gain,
                                   currentSlider: currentBar, upgradeSlider: gainBar })
                    }
                    Row {
                        spacing: 8
                        Icon { key: "Icon_Base_Capacity"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                        Label { text: "Capacity"; color: Theme.muted; anchors.verticalCenter: parent.verticalCenter }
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
                        y: 56
                        width: parent.width
                        height: 22
                        Bar { id: gainBar; anchors.fill: parent; fill: Theme.go }
                        Bar { id: currentBar; anchors.fill: parent; fill: Theme.gold; opacity: 0.95 }
                    }
                }
                Rectangle {
                    id: price
                    width: parent.width
                    height: 60
                    radius: 30
                    color: Theme.tray
                    Script { type: "MultipleCurrenciesPriceWidget"; fields: ({ rewardContainer: priceRow }) }
                    Row {
                        id: priceRow
                        readonly property string kind: "Group"
                        anchors.centerIn: parent
                        spacing: Theme.spacing
                    }
                }
                PriceButton {
                    id: upgradeButton
                    width: parent.width
                    Rectangle {
                        visible: upgradeMark.tag === "show"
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
                    id: topLevel
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.go
                    text: "Top star level for this evolution"
                }
            }
        }
    }

}
