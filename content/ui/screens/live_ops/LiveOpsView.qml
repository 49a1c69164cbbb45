import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// The live event: its title, the counters and the close at the top; beside the track the event's card with its
// picture, its countdown, the stage in progress and the way to the shop's offers; above the track the line that leads
// to the event's quests; and the track that scrolls sideways, the rewards over their stage numbers, with the final
// reward at its end. It fills the window; the first visit lays an explanation over it.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "LiveOpsView"
        fields: ({ headerText: header, closeButton: close, leftController: eventPanel, rewardController: content,
                   currencyWidgetController: currencies, scrollRect: scroll, taskButton: task, taskText: taskInfo,
                   backgroundImage: background, tutorialScreen: tutorialGroup })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.tray }
            GradientStop { position: 1; color: Theme.trayLip }
        }
        MouseArea { anchors.fill: parent }
    }
    // The event's picture, large and faint behind the track.
    AddressableIcon {
        id: background
        anchors.right: parent.right
        anchors.rightMargin: -height * 0.15
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height * 0.9
        width: height
        opacity: 0.12
    }

    Row {
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_Event"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading {
            id: header
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        CurrencyBar { id: currencies; objectName: "LiveOpsCurrencies"; currencies: [10, 9]; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "LiveOpsClose"; anchors.verticalCenter: parent.verticalCenter; Script { type: "UIButton" } }
    }

    // The event's card.
    Card {
        id: eventCard
        x: Theme.spacing
        y: Theme.spacing + Theme.controlHeight + Theme.spacing
        width: 420
        height: parent.height - y - Theme.spacing

        Item {
            id: eventPanel
            anchors.fill: parent
            Script {
                type: "LiveOpsLeftContainerController"
                fields: ({ timerText: timer, image: picture, button: offers, taskImage: statisticIcon,
                           liveOpsStageWidget: currentStage, uiIconStrokeGroup: progressIcon,
                           stageProgressText: progressText })
            }
        }
        AddressableIcon {
            id: picture
            anchors.horizontalCenter: parent.horizontalCenter
            y: Theme.spacing
            width: 180
            height: 180
        }
        Row {
            id: timerRow
            anchors.horizontalCenter: parent.horizontalCenter
            y: picture.y + picture.height + Theme.gap
            spacing: 8
            Icon { key: "Icon_Clock"; width: 36; height: 36; anchors.verticalCenter: parent.verticalCenter }
            Label { id: timer; objectName: "LiveOpsTimer"; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; wrapMode: Text.NoWrap }
        }
        // The stage in progress: its number, and the units gained in it against its target.
        Row {
            id: stageRow
            anchors.horizontalCenter: parent.horizontalCenter
            y: timerRow.y + timerRow.height + Theme.spacing
            height: 88
            spacing: Theme.gap
            LiveOpsStageBadge { id: currentStage; width: 88; height: 88 }
            IconStrokeGroup { id: progressIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
            Label {
                id: progressText
                objectName: "LiveOpsStageProgress"
                anchors.verticalCenter: parent.verticalCenter
                font.pixelSize: Theme.largeTextSize
                wrapMode: Text.NoWrap
            }
        }
        Row {
            x: Theme.spacing
            y: stageRow.y + stageRow.height + Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.gap
            AddressableIcon { id: statisticIcon; width: 44; height: 44 }
            Label {
                width: parent.width - statisticIcon.width - Theme.gap
                color: Theme.muted
                font.pixelSize: Theme.smallTextSize
                wrapMode: Text.WordWrap
                maximumLineCount: 3
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/Hint" }) }
            }
        }
        GameButton {
            id: offers
            objectName: "LiveOpsOffers"
            x: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.spacing
            variant: "premium"
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/Offers" }) }
            }
        }
    }

    // The line that leads to the event's quests in the quest log.
    Card {
        id: taskLine
        anchors.left: eventCard.right
        anchors.leftMargin: Theme.spacing
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: eventCard.y
        height: Theme.controlHeight + 2 * Theme.gap + Theme.lipHeight
        Label {
            id: taskInfo
            x: Theme.spacing
            width: parent.width - 3 * Theme.spacing - task.width
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -Theme.lipHeight / 2
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            fontSizeMode: Text.VerticalFit
            minimumPixelSize: 22
            height: parent.height - Theme.lipHeight
            verticalAlignment: Text.AlignVCenter
        }
        GameButton {
            id: task
            objectName: "LiveOpsTask"
            anchors.right: parent.right
            anchors.rightMargin: Theme.spacing
            anchors.verticalCenter: parent.verticalCenter
            anchors.verticalCenterOffset: -Theme.lipHeight / 2
            width: 300
        }
    }

    ScrollView {
        id: scroll
        objectName: "LiveOpsTrack"
        anchors.left: eventCard.right
        anchors.leftMargin: Theme.spacing
        anchors.right: parent.right
        anchors.top: taskLine.bottom
        anchors.bottom: parent.bottom
        contentWidth: content.width
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick

        Item {
            id: content
            readonly property real columnsWidth: Math.max(0, stages.implicitWidth - stages.leftPadding)
            width: stages.leftPadding + columnsWidth + finalReward.width + 2 * Theme.spacing
            height: scroll.height

            Script {
                type: "LiveOpsRewardController"
                fields: ({ stageContent: stages, freeContent: rewards, progressSlider: bar, finalRewardWidget: finalReward })
            }

            Column {
                id: rows
                width: content.width
                anchors.verticalCenter: parent.verticalCenter
                spacing: Theme.spacing

                Row {
                    id: rewards
                    readonly property string kind: "Group"
                    leftPadding: Theme.spacing
                    height: 300
                    spacing: Theme.gap
                }
                Item {
                    width: content.width
                    height: 88
                    // The progress along the stages, which code fills; its end is where the player stands.
                    Item {
                        id: barTrack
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
                        // The handle, at the bar's end; the track is centred on it.
                        Item {
                            id: bar
                            readonly property string kind: "Slider"
                            property real from: 0
                            property real to: 1
                            property real value: 0
                            signal moved()
                            x: barTrack.width * Math.max(0, Math.min(1, bar.value)) - width / 2
                            width: 2
                            height: parent.height
                        }
                    }
                    Row {
                        id: stages
                        readonly property string kind: "Group"
                        width: content.width
                        height: 88
                        leftPadding: Theme.spacing
                        spacing: Theme.gap
                    }
                }
            }

            Card {
                id: finalReward
                objectName: "LiveOpsFinalReward"
                x: stages.leftPadding + content.columnsWidth + Theme.spacing
                width: 340
                height: rows.height
                anchors.verticalCenter: parent.verticalCenter

                Script {
                    type: "LiveOpsFinalRewardWidget"
                    fields: ({ itemName: finalName, rewardImage: finalPicture, button: finalClaim, infoButton: finalInfo })
                }
                RoundedBox {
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
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 22
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/FinalReward" }) }
                }
                AddressableIcon {
                    id: finalPicture
                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 90
                    width: 120
                    height: 120
                }
                Label {
                    id: finalName
                    x: Theme.spacing
                    y: 240
                    width: parent.width - 2 * Theme.spacing
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    font.pixelSize: Theme.smallTextSize
                    wrapMode: Text.WordWrap
                    maximumLineCount: 2
                }
                GameButton {
                    id: finalClaim
                    objectName: "LiveOpsClaimFinal"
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
                    objectName: "LiveOpsFinalOdds"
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

    // The first visit's explanation, over everything; it takes a tap only after its first two seconds.
    Group {
        id: tutorialGroup
        objectName: "LiveOpsTutorial"
        anchors.fill: parent
        visible: false
        Script { type: "LiveOpsTutorialScreen"; fields: ({ tapText: tapText, group: tutorialGroup, hideButton: hide }) }
        Rectangle { anchors.fill: parent; color: Theme.shade }
        Card {
            anchors.centerIn: parent
            width: Math.min(980, parent.width - 2 * Theme.spacing)
            // As tall as its words and its way out, without an empty band between them.
            height: Theme.spacing + explanation.height + Theme.spacing + okButton.height + Theme.gap + tapText.height
                    + Theme.lipHeight + Theme.spacing
            Column {
                id: explanation
                x: Theme.spacing
                y: Theme.spacing
                width: parent.width - 2 * Theme.spacing
                spacing: Theme.spacing
                Heading {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/Tutorial/Title" }) }
                }
                Label {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/Tutorial/Text" }) }
                }
            }
            // The way out that a player looks for; a tap anywhere, this button's too, closes the card once it takes
            // taps.
            Button {
                id: okButton
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: tapText.top
                anchors.bottomMargin: Theme.gap
                width: 360
                opacity: tapText.scale > 0 ? 1 : 0.5
                Label {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    color: Theme.onColour
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/Tutorial/Ok" }) }
                }
            }
            Label {
                id: tapText
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: Theme.lipHeight + Theme.spacing
                color: Theme.muted
                wrapMode: Text.NoWrap
                Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/LiveOpsScreen/Tutorial/Tap" }) }
            }
        }
        Pressable {
            id: hide
            objectName: "LiveOpsTutorialHide"
            anchors.fill: parent
            target: null
        }
    }
}
