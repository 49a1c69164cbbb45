import QtQuick
import Lumex
import Lumex.Widgets

// One wheel's panel: the wheel with its tiles and bulbs under the pointer, the spin button at its hub, and beside it
// the tokens, the buy and rewards buttons, and the progress to the bonus with its claim.
Item {
    id: panel
    property bool premium: true
    property string prefix: premium ? "Premium" : "Free"
    anchors.fill: parent

    Script {
        type: "FortuneWheelContentComponent"
        fields: ({ infoButton: info, tokenCounter: tokens, buyButton: buy, bonusRewardLabel: bonusLabel,
                   bonusRewardImage: bonusImage, bonusRewardImageButton: bonusInfo, bonusRewardSlider: bonusBar, bonusRewardSliderLabel: bonusCount,
                   bonusRewardClaimButton: bonusClaim, videoImage: video, videoTimerText: videoTimer,
                   fortuneWheel: wheelComponent })
    }

    component Tile: Item {
        id: tileRoot
        property int index: 0
        property alias tab: tabScript
        anchors.fill: parent
        rotation: index * 45
        Item {
            Script { id: tabScript; type: "FortuneWheelTab"; fields: ({ tabBg: background, tabRewardImage: picture, tabRewardButton: picturePress, tabRewardCounterLabel: counter }) }
        }
        AddressableIcon {
            id: background
            width: parent.width * 0.3827 * 1.02
            height: parent.height / 2 * 1.03
            anchors.horizontalCenter: parent.horizontalCenter
            y: -parent.height * 0.015
        }
        AddressableIcon {
            id: picture
            width: parent.width * 0.12
            height: width
            anchors.horizontalCenter: parent.horizontalCenter
            y: parent.height * 0.1
            // The tile only shows what it holds, so its picture takes no press: a press that gave under the finger
            // and opened nothing would promise what the tile does not do.
            Pressable { id: picturePress; anchors.fill: parent; enabled: false }
        }
        StyledLabel {
            id: counter
            anchors.horizontalCenter: parent.horizontalCenter
            y: picture.y + picture.height
            textStyle: "Light"
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.NoWrap
        }
    }
    component Bulb: Item {
        property int index: 0
        property alias glow: glowItem
        readonly property real angle: index * 30 * Math.PI / 180
        width: 26
        height: 26
        x: rocking.width / 2 + (rocking.width / 2 + 4) * Math.sin(angle) - width / 2
        y: rocking.height / 2 - (rocking.height / 2 + 4) * Math.cos(angle) - height / 2
        RoundedBox { anchors.fill: parent; radius: width / 2; color: Theme.card; borderColor: Theme.ink; borderWidth: 2 }
        RoundedBox { id: glowItem; anchors.fill: parent; anchors.margins: 3; radius: width / 2; color: "#fff3a0"; visible: false }
    }

    // The wheel.
    Item {
        id: wheelComponent
        // The room left of the side, less the rim and its bulbs on both sides.
        readonly property real room: panel.width - side.width - 2 * Theme.spacing - 64
        readonly property real size: Math.max(0, Math.min(panel.height - 80, 720, room))
        width: size
        height: size
        x: (panel.width - side.width - Theme.spacing - width) / 2
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: 24
        Script {
            type: "FortuneWheelComponent"
            fields: ({ rewardTabs: [tile0.tab, tile1.tab, tile2.tab, tile3.tab, tile4.tab, tile5.tab, tile6.tab, tile7.tab],
                       spinButton: spin, wheel: wheel, wheelIdle: rocking,
                       lights: [bulb0.glow, bulb1.glow, bulb2.glow, bulb3.glow, bulb4.glow, bulb5.glow, bulb6.glow, bulb7.glow,
                                bulb8.glow, bulb9.glow, bulb10.glow, bulb11.glow],
                       wheelTick: tick, winSFX: win, jackpotSFX: jackpot })
        }
        Item { Script { id: tick; type: "SfxTrigger"; fields: ({ clipKey: "Sfx_WheelTick" }) } }
        Item { Script { id: win; type: "SfxTrigger"; fields: ({ clipKey: "Sfx_WheelWin" }) } }
        Item { Script { id: jackpot; type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Reward" }) } }

        Item {
            id: rocking
            anchors.fill: parent
            RoundedBox {
                anchors.fill: parent
                anchors.margins: -18
                radius: width / 2
                color: panel.premium ? Theme.gold : Theme.collect
                borderColor: Theme.ink
                borderWidth: 3
            }
            Bulb { id: bulb0; index: 0 }
            Bulb { id: bulb1; index: 1 }
            Bulb { id: bulb2; index: 2 }
            Bulb { id: bulb3; index: 3 }
            Bulb { id: bulb4; index: 4 }
            Bulb { id: bulb5; index: 5 }
            Bulb { id: bulb6; index: 6 }
            Bulb { id: bulb7; index: 7 }
            Bulb { id: bulb8; index: 8 }
            Bulb { id: bulb9; index: 9 }
            Bulb { id: bulb10; index: 10 }
            Bulb { id: bulb11; index: 11 }
            Item {
                id: wheel
                anchors.fill: parent
                Tile { id: tile0; index: 0 }
                Tile { id: tile1; index: 1 }
                Tile { id: tile2; index: 2 }
                Tile { id: tile3; index: 3 }
                Tile { id: tile4; index: 4 }
                Tile { id: tile5; index: 5 }
                Tile { id: tile6; index: 6 }
                Tile { id: tile7; index: 7 }
            }
            GameButton {
                id: spin
                objectName: "FortuneWheelSpin" + panel.prefix
                width: 180
                height: 180
                anchors.centerIn: parent
                colour: panel.premium ? Theme.premium : Theme.go
                Column {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    Icon { id: video; key: "Icon_WatchAds"; width: 56; height: 56; visible: false; anchors.horizontalCenter: parent.horizontalCenter }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        font.pixelSize: Theme.largeTextSize
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/Spin" }) }
                    }
                    Label { id: videoTimer; visible: false; anchors.horizontalCenter: parent.horizontalCenter; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                }
            }
        }
        // The pointer, over the top tile.
        Icon {
            key: "Icon_ArrowDown"
            width: 64
            height: 80
            anchors.horizontalCenter: parent.horizontalCenter
            y: -46
        }
    }

    // The side: tokens, buttons and the bonus.
    Column {
        id: side
        width: 400
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        anchors.verticalCenter: parent.verticalCenter
        spacing: Theme.gap
        Card {
            width: parent.width
            height: 120
            Row {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                spacing: Theme.gap
                Icon { key: panel.premium ? "Icon_Token_Premium" : "Icon_Token_Free"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
                Heading { id: tokens; objectName: "FortuneWheelTokens" + panel.prefix; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap }
            }
        }
        Row {
            width: parent.width
            spacing: Theme.gap
            GameButton {
                id: buy
                objectName: "FortuneWheelBuyTokens"
                width: (parent.width - Theme.gap) / 2
                colour: Theme.go
                Label { anchors.centerIn: parent; anchors.verticalCenterOffset: -Theme.lipHeight / 2; color: Theme.onColour; wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/Buy" }) } }
            }
            GameButton {
                id: info
                objectName: "FortuneWheelRewards" + panel.prefix
                width: (parent.width - Theme.gap) / 2
                colour: Theme.neutral
                Label { anchors.centerIn: parent; anchors.verticalCenterOffset: -Theme.lipHeight / 2; color: Theme.onColour; wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/Rewards" }) } }
            }
        }
        Card {
            width: parent.width
            height: 330
            Column {
                x: Theme.gap
                y: Theme.gap
                width: parent.width - 2 * Theme.gap
                spacing: 10
                Label { id: bonusLabel; width: parent.width; horizontalAlignment: Text.AlignHCenter; wrapMode: Text.WordWrap; font.pixelSize: Theme.smallTextSize }
                AddressableIcon {
                    id: bonusImage
                    width: 96
                    height: 96
                    anchors.horizontalCenter: parent.horizontalCenter
                    // The picture opens the odds of what the bonus gives.
                    Pressable { id: bonusInfo; objectName: "FortuneWheelBonusInfo" + panel.prefix; anchors.fill: parent }
                }
                Item {
                    width: parent.width
                    height: 32
                    MeterFill { id: bonusBar; width: parent.width - 96; height: 24; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: bonusCount; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; wrapMode: Text.NoWrap; font.pixelSize: Theme.smallTextSize }
                }
                GameButton {
                    id: bonusClaim
                    objectName: "FortuneWheelBonus" + panel.prefix
                    width: parent.width
                    variant: "collect"
                    Label { anchors.centerIn: parent; anchors.verticalCenterOffset: -Theme.lipHeight / 2; color: Theme.onColour; wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/FortuneWheel/ClaimBonus" }) } }
                }
            }
        }
    }
}
