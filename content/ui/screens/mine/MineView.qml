import QtQuick
import Lumex
import Lumex.Widgets

// The screen of one mine: its card slides in at the top left over the map, the top bar names the resource, the coins
// and the gems beside the warehouse, and the trains of the map wait in the tray below.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "MineView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, mineWidget: mineCard,
                   trainsScrollSubView: frame.trains, currencyWidgetController: frame.currencies,
                   warehouseWidgetController: frame.warehouse, background: frame.backdrop,
                   stockCaption: stockCaption, stepCaption: stepCaption, sfxTrigger: sound })
    }
    Script { id: sound; type: "SfxTrigger" }

    // A bar that fills from the left, which code sets as a slider.
    component Meter: Item {
        id: meter
        readonly property string kind: "Slider"
        property real from: 0
        property real to: 1
        property real value: 0
        property color fill: Theme.gold
        signal moved()
        height: 18
        ProgressBar { anchors.fill: parent; value: meter.value; fill: meter.fill }
    }

    // A small figure beside an icon: a gain, or the time a step takes.
    component Figure: Row {
        id: figure
        property string iconName: ""
        property alias amountLabel: amount
        property alias timeLabel: time
        spacing: 6
        Script { type: "TimerGroupIcon"; fields: ({ amount: amount, slash: slash, icon: icon, text: second, time: time }) }
        Icon { key: figure.iconName; visible: key !== ""; width: 34; height: 34; anchors.verticalCenter: parent.verticalCenter }
        IconStrokeGroup { id: icon; width: 1; height: 34 }
        Label { id: amount; color: Theme.go; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
        Label { id: slash; visible: false; text: "/"; font.pixelSize: Theme.smallTextSize }
        Label { id: second; visible: false; font.pixelSize: Theme.smallTextSize }
        Label { id: time; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
    }

    // The mine's card, in the frame with the top bar and the trains.
    DestinationFrame {
        id: frame
        cardHeight: column.height + 2 * Theme.spacing + Theme.lipHeight

        Item {
            id: mineCard
            anchors.fill: parent
            Script {
                type: "MineWidget"
                fields: ({ cardDescription: mineName, cardImage: mineImage, levelWidget: level, resourceWidget: stock,
                           maxResourceWidget: capacity, replenishProgress: nextStep,
                           replenishAmountUpgrade: capacityGain, replenishTimeUpgrade: stepGain,
                           upgradePriceButton: upgrade, upgradePriceStyleChanger: upgrade.priceStyle,
                           replenishPriceButton: refill, replenishPriceStyleChanger: refill.priceStyle,
                           watchAdButtonComponent: video, replenishVideoContainer: videoGroup,
                           infoMaxLevel: topLevel, animator: cardAnimator, upgradeGroup: upgradeGroup,
                           stockBar: stockBar, stepBar: stepBar })
            }
            StateAnimator {
                id: cardAnimator
                parameters: [{ Name: "Default" }, { Name: "UpgradeMax_Static" }, { Name: "Upgrade" }, { Name: "UpgradeMax" }]
                layers: [{
                    Name: "Card", Entry: "Default",
                    States: [
                        { Name: "Default", Tag: "" },
                        { Name: "UpgradeMax_Static", Tag: "max" },
                        { Name: "Upgrade", Tag: "upgrade", Duration: 0.3, Next: "Default" },
                        { Name: "UpgradeMax", Tag: "upgrade", Duration: 0.3, Next: "UpgradeMax_Static" }
                    ],
                    Transitions: [
                        { From: "Any", To: "Default", Trigger: "Default" },
                        { From: "Any", To: "UpgradeMax_Static", Trigger: "UpgradeMax_Static" },
                        { From: "Any", To: "Upgrade", Trigger: "Upgrade" },
                        { From: "Any", To: "UpgradeMax", Trigger: "UpgradeMax" }
                    ]
                }]
                events: [{ State: "Upgrade", Time: 0.5, Name: "AnimationUpdateWidget" },
                         { State: "UpgradeMax", Time: 0.5, Name: "AnimationUpdateWidget" }]
            }
            // The card swells a little as it levels up.
            scale: cardAnimator.tag === "upgrade" ? 1 + 0.04 * Math.sin(Math.PI * cardAnimator.progress) : 1

            Column {
                id: column
                x: Theme.spacing
                y: Theme.spacing
                width: parent.width - 2 * Theme.spacing
                spacing: 12

                Row {
                    spacing: Theme.gap
                    IconStrokeGroup { id: mineImage; width: 104; height: 104 }
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        width: column.width - 104 - Theme.gap
                        Heading { id: mineName; width: parent.width; height: 56; wrapMode: Text.NoWrap }
                        Item {
                            id: level
                            width: parent.width
                            height: 40
                            Script { type: "ResourceWidget"; fields: ({ uiIcon: levelIcon, amount: levelText }) }
                            AddressableIcon { id: levelIcon; width: 0; height: 0 }
                            Label { id: levelText; height: parent.height; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                        }
                    }
                }

                Item {
                    width: column.width
                    height: 40
                    Label {
                        id: stockCaption
                        height: parent.height
                        color: Theme.muted
                        font.pixelSize: Theme.smallTextSize
                        wrapMode: Text.NoWrap
                    }
                    Row {
                        anchors.right: parent.right
                        height: parent.height
                        spacing: 4
                        Item {
                            id: stock
                            width: stockIcon.width + stockAmount.width + 6
                            height: parent.height
                            Script { type: "ResourceWidget"; fields: ({ uiIcon: stockIcon, amount: stockAmount }) }
                            AddressableIcon { id: stockIcon; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
                            Label { id: stockAmount; x: stockIcon.width + 6; height: parent.height; wrapMode: Text.NoWrap }
                        }
                        Item {
                            id: capacity
                            width: capacityAmount.width
                            height: parent.height
                            Script { type: "ResourceWidget"; fields: ({ uiIcon: capacityIcon, amount: capacityAmount }) }
                            AddressableIcon { id: capacityIcon; width: 0; height: 0 }
                            Label { id: capacityAmount; height: parent.height; wrapMode: Text.NoWrap }
                        }
                    }
                }
                Meter { id: stockBar; width: column.width }

                Item {
                    width: column.width
                    height: 40
                    Label {
                        id: stepCaption
                        height: parent.height
                        color: Theme.muted
                        font.pixelSize: Theme.smallTextSize
                        wrapMode: Text.NoWrap
                    }
                    Figure { id: nextStep; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
                }
                Meter { id: stepBar; width: column.width; fill: Theme.premium }

                Item {
                    id: upgradeGroup
                    width: column.width
                    height: upgrade.height + gains.height + 6
                    Row {
                        id: gains
                        spacing: Theme.spacing
                        height: 36
                        // What the upgrade adds to the stock's room and to the pace, before the figures that say it.
                        Label {
                            height: parent.height
                            visible: capacityGain.visible || stepGain.visible
                            color: Theme.muted
                            font.pixelSize: Theme.smallTextSize
                            wrapMode: Text.NoWrap
                            verticalAlignment: Text.AlignVCenter
                            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Mine/UpgradeGains" }) }
                        }
                        Figure { id: capacityGain; iconName: "Icon_Base_Capacity" }
                        Figure { id: stepGain; iconName: "Icon_Clock" }
                    }
                    PriceButton { id: upgrade; y: gains.height + 6; width: parent.width }
                    Item {
                        id: topLevel
                        y: gains.height + 6
                        width: parent.width
                        height: upgrade.height
                        visible: false
                        Script { type: "InfoMaxLevel"; fields: ({ label: topLevelText }) }
                        Label {
                            id: topLevelText
                            anchors.fill: parent
                            horizontalAlignment: Text.AlignHCenter
                            color: Theme.muted
                        }
                    }
                }

                Row {
                    width: column.width
                    spacing: Theme.gap
                    PriceButton {
                        id: refill
                        variant: "premium"
                        width: videoGroup.visible ? (column.width - Theme.gap) / 2 : column.width
                    }
                    Item {
                        id: videoGroup
                        width: (column.width - Theme.gap) / 2
                        height: Theme.controlHeight
                        Item {
                            id: video
                            anchors.fill: parent
                            Script { type: "WatchAdButtonComponent"; fields: ({ watchAdButton: watch, watchAdTimer: countdown }) }
                            GameButton {
                                id: watch
                                anchors.fill: parent
                                variant: "premium"
                                iconKey: "Icon_Camera"
                            }
                            Item {
                                id: countdown
                                anchors.fill: parent
                                Script { type: "TimerGroup"; fields: ({ amount: countdownTime, icon: countdownIcon }) }
                                IconStrokeGroup { id: countdownIcon; width: 1; height: 1 }
                                Label {
                                    id: countdownTime
                                    anchors.centerIn: parent
                                    color: Theme.onColour
                                    font.pixelSize: Theme.smallTextSize
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
