import QtQuick
import Lumex
import Lumex.Widgets

// The battle pass: the title, the counters and the close at the top; beside the track the season's card with its
// picture, its countdown, the points held against the current stage, the purchase of the rest of that stage and the
// premium, info and speed-up buttons; and the track that scrolls sideways, premium rewards above the stage markers and
// free ones below, with the final reward at its end. It fills the window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "BattlePassView"
        fields: ({ closeButton: close, leftController: season, rewardController: content,
                   currencyWidgetController: currencies, scrollRect: scroll })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.tray }
            GradientStop { position: 1; color: Theme.trayLip }
        }
        MouseArea { anchors.fill: parent }
    }

    Row {
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_BattlePass"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/Title" }) }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        CurrencyBar { id: currencies; objectName: "BattlePassCurrencies"; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "BattlePassClose"; anchors.verticalCenter: parent.verticalCenter; Script { type: "UIButton" } }
    }

    // The season's card.
    Card {
        id: seasonCard
        x: Theme.spacing
        y: Theme.spacing + Theme.controlHeight + Theme.spacing
        width: 420
        height: parent.height - y - Theme.spacing

        Item {
            id: season
            anchors.fill: parent
            Script {
                type: "BattlePassLeftContainerController"
                fields: ({ timerText: timer, image: picture, button: premium, infoButton: info, speedupButton: speedup,
                           speedupText: speedupLabel, activatedGO: activated, currencyWidget: points })
            }
        }
        AddressableIcon {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.spacing
            width: 168
            height: 168
        }
        IconButton {
            id: info
            objectName: "BattlePassInfo"
            iconName: "Icon_Info"
            colour: Theme.premium
            width: 76
            height: 76
            anchors.right: parent.right
            anchors.rightMargin: Theme.gap
            y: Theme.gap
            Script { type: "UIButton" }
        }
        Row {
            id: timerRow
            anchors.horizontalCenter: parent.horizontalCenter
            y: picture.y + picture.height + Theme.gap
            spacing: 8
            Icon { key: "Icon_Clock"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
            Label { id: timer; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; wrapMode: Text.NoWrap }
        }
        // The points held against those the current stage needs.
        Group {
            id: points
            objectName: "BattlePassPoints"
            width: 300
            height: 72
            anchors.horizontalCenter: parent.horizontalCenter
            y: timerRow.y + timerRow.height + Theme.gap
            Script { type: "CurrencyWidget"; fields: ({ uiIconStrokeGroup: pointsIcon, amount: pointsAmount, fadeGroup: points }) }
            Rectangle {
                anchors.fill: parent
                anchors.leftMargin: points.height * 0.45
                anchors.topMargin: 8
                anchors.bottomMargin: 8
                radius: height / 2
                color: Theme.tray
            }
            Label {
                id: pointsAmount
                anchors.right: parent.right
                anchors.rightMargin: Theme.spacing
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width - points.height - Theme.spacing
                horizontalAlignment: Text.AlignRight
                color: Theme.onColour
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.NoWrap
            }
            IconStrokeGroup { id: pointsIcon; width: points.height; height: points.height }
        }
        Label {
            x: Theme.spacing
            y: points.y + points.height + Theme.spacing
            width: parent.width - 2 * Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/Hint" }) }
        }
        Column {
            x: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.spacing
            spacing: Theme.gap

            PriceButton {
                id: buyStage
                objectName: "BattlePassBuyStage"
                width: parent.width
            }
            GameButton {
                id: speedup
                objectName: "BattlePassSpeedup"
                width: parent.width
                colour: Theme.premium
                Label {
                    id: speedupLabel
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    width: parent.width - 2 * Theme.gap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 22
                }
            }
            GameButton {
                id: premium
                objectName: "BattlePassGetPremium"
                width: parent.width
                variant: "premium"
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/GetPremium" }) }
                }
            }
            Row {
                id: activated
                anchors.horizontalCenter: parent.horizontalCenter
                height: Theme.controlHeight
                spacing: 8
                Icon { key: "Icon_PremiumPass"; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label {
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.premium
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/BattlePass/Activated" }) }
                }
            }
        }
    }

    ScrollView {
        id: scroll
        objectName: "BattlePassTrack"
        anchors.left: seasonCard.right
        anchors.leftMargin: Theme.spacing
        anchors.right: parent.right
        anchors.top: seasonCard.top
        anchors.topMargin: -Theme.gap
        anchors.bottom: parent.bottom
        contentWidth: content.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick

        Item {
            id: content
            // Room for the glow of the first cards, the columns, the final reward and a margin.
            readonly property real columnsWidth: Math.max(0, stages.implicitWidth - stages.leftPadding)
            width: stages.leftPadding + columnsWidth + finalReward.width + 2 * Theme.spacing
            height: scroll.height

            Script {
                type: "BattlePassRewardController"
                fields: ({ paidContent: paid, stageContent: stages, freeContent: free, progressSlider: bar,
                           finalRewardWidget: finalReward, buyStageButton: buyStage, scrollRect: scroll })
            }

            Column {
                id: rows
                width: content.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing

                // The cards made so far, each over its stage's marker, where code puts it.
                Item {
                    id: paid
                    readonly property string kind: "Group"
                    width: content.width
                    height: 264
                }
                Item {
                    width: content.width
                    height: 88
                    // The progress along the whole track, which code fills. Longer than any picture of a bar, so
                    // drawn as two plain rounded rectangles.
                    Item {
                        id: bar
                        readonly property string kind: "Slider"
                        property real from: 0
                        property real to: 1
                        property real value: 0
                        signal moved()
                        x: stages.leftPadding
                        width: Math.max(0, content.columnsWidth - Theme.gap)
                        height: 22
                        anchors.verticalCenter: parent.verticalCenter
                        Rectangle { anchors.fill: parent; radius: height / 2; color: Theme.track }
                        Rectangle {
                            width: Math.max(parent.height, parent.width * Math.max(0, Math.min(1, bar.value)))
                            height: parent.height
                            visible: bar.value > 0
                            radius: height / 2
                            color: Theme.gold
                        }
                    }
                    // Spans the track, so that a stage can be centred in the view.
                    Row {
                        id: stages
                        readonly property string kind: "Group"
                        width: content.width
                        height: 88
                        leftPadding: Theme.spacing
                        spacing: Theme.gap
                    }
                }
                // The cards made so far, each over its stage's marker, where code puts it.
                Item {
                    id: free
                    readonly property string kind: "Group"
                    width: content.width
                    height: 264
                }
            }

            Card {
                id: finalReward
                objectName: "BattlePassFinalReward"
                x: stages.leftPadding + content.columnsWidth + Theme.spacing
                width: 380
                height: rows.height
                anchors.verticalCenter: parent.verticalCenter

                Script {
                    type: "FinalRewardWidget"
                    fields: ({ itemName: finalName, rewardImage: finalPicture, lockedGO: finalLock, CheckmarkGO: finalCheck,
                               GlowGO: finalGlow, progressBarAmount: finalProgress, button: finalClaim,
                               infoButton: finalInfo, iconStrokeGroup: finalPoints, maxText: finalMax })
                }
                RoundedBox {
                    id: finalGlow
                    x: Theme.gap
                    y: Theme.gap
                    width: parent.width - 2 * Theme.gap
                    height: 220
                    radius: Theme.smallRadius
                    color: Theme.gold
                    opacity: 0.35
                }
                Heading {
                    y: Theme.spacing
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/BattlePass/FinalReward" }) }
                }
                AddressableIcon {
                    id: finalPicture
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 90
                    width: 120
                    height: 120
                }
                Icon { id: finalLock; key: "Icon_Lock"; width: 52; height: 52; x: parent.width - width - Theme.gap; y: Theme.gap }
                Icon { id: finalCheck; key: "Icon_Check"; width: 96; height: 96; anchors.horizontalCenter: parent.horizontalCenter; y: 240 }
                Label {
                    id: finalName
                    x: Theme.spacing
                    y: 236
                    width: parent.width - 2 * Theme.spacing
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.WordWrap
                    maximumLineCount: 3
                }
                Item {
                    id: finalProgress
                    x: Theme.spacing
                    y: 360
                    width: parent.width - 2 * Theme.spacing
                    height: 64
                    Script { type: "ProgressBarAmount"; fields: ({ firstText: finalAmount, secondText: finalAmount, progressBar: finalBar }) }
                    IconStrokeGroup { id: finalPoints; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                    MeterBar {
                        id: finalBar
                        anchors.left: finalPoints.right
                        anchors.leftMargin: 8
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        height: 36
                    }
                    Label {
                        id: finalAmount
                        anchors.centerIn: finalBar
                        color: Theme.ink
                        font.pixelSize: Theme.smallTextSize
                        wrapMode: Text.NoWrap
                    }
                }
                Label {
                    id: finalMax
                    y: 436
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.NoWrap
                }
                GameButton {
                    id: finalClaim
                    objectName: "BattlePassClaimFinal"
                    x: Theme.spacing
                    width: parent.width - 2 * Theme.spacing - (finalInfo.visible ? finalInfo.width + Theme.gap : 0)
                    anchors.bottom: parent.bottom
                    anchors.bottomMargin: Theme.lipHeight + Theme.spacing
                    Label {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -Theme.lipHeight / 2
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/QuestLogView/Claim" }) }
                    }
                }
                IconButton {
                    id: finalInfo
                    objectName: "BattlePassFinalOdds"
                    iconName: "Icon_Info"
                    colour: Theme.premium
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacing
                    anchors.bottom: finalClaim.bottom
                    Script { type: "UIButton" }
                }
            }
        }
    }
}
