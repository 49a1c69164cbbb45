import QtQuick
import Lumex
import Lumex.Widgets

// One task of one quest giver: the giver on the colours of the rarity it takes, the task's units delivered, on their
// way and asked for, the reward, and claim, details or done.
// Code shows and hides each part of the card's state whenever it sets the card up, so none starts hidden here: a card
// made under a list not yet shown would otherwise keep a part hidden that code shows.
Item {
    id: root
    width: 560
    height: 372

    Script {
        type: "QuestLogCardPoolable"
        fields: ({ questGiverComponent: giver, currentQuestComponent: current, questRewardsComponent: rewards,
                   claimQuestBtn: claim, completedBtn: done, detailsBtn: details, mainQuestFrame: mainFrame,
                   infinityQuestFrame: endlessFrame, infinityQuestIndicator: endless, rarityContainerObject: raritySection,
                   rarityContainerParent: rarityRow, topSectionBackground: topTint, topSectionBackgroundRibbon: ribbonTint })
    }
    // The colours code gives the top section.
    Icon { id: topTint; visible: false; tint: Theme.neutral }
    Icon { id: ribbonTint; visible: false; tint: Theme.lip }

    Card {
        id: face
        anchors.fill: parent

        // The giver, on its rarity's colours.
        Item {
            id: top
            width: parent.width
            height: 124
            RoundedBox {
                anchors.fill: parent
                radius: Theme.radius
                color: topTint.tint
                opacity: 0.35
            }
            Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 8; color: ribbonTint.tint }
            Item {
                id: giver
                anchors.fill: parent
                Script {
                    type: "QuestGiverComponent"
                    fields: ({ questGiverImage: avatar, questGiverName: giverName, questStageNumber: stage })
                }
                Rectangle {
                    id: avatarBack
                    x: Theme.gap
                    anchors.verticalCenter: parent.verticalCenter
                    width: 96
                    height: 96
                    radius: 48
                    color: Theme.card
                    AddressableIcon { id: avatar; anchors.fill: parent; anchors.margins: 4 }
                }
                Column {
                    x: avatarBack.x + avatarBack.width + Theme.gap
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width - x - (raritySection.visible ? raritySection.width + Theme.gap : Theme.gap)
                    spacing: 2
                    Heading {
                        id: giverName
                        width: parent.width
                        height: 52
                        font.pixelSize: Theme.largeTextSize
                        wrapMode: Text.NoWrap
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 22
                    }
                    Row {
                        spacing: 8
                        height: 36
                        Label { id: stage; height: parent.height; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap; visible: text !== "" }
                        Item {
                            id: endlessFrame
                            width: 36
                            height: 36
                            Icon { id: endless; key: "Icon_Infinity"; anchors.fill: parent }
                        }
                    }
                }
                Item {
                    id: raritySection
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.gap
                    anchors.verticalCenter: parent.verticalCenter
                    width: 150
                    height: 40
                    Row {
                        id: rarityRow
                        readonly property string kind: "Group"
                        anchors.centerIn: parent
                        height: 96
                        scale: parent.height / height
                    }
                }
            }
        }

        // The task.
        Item {
            id: current
            x: Theme.spacing
            y: top.height + Theme.gap
            width: parent.width - 2 * Theme.spacing
            height: 116
            Script {
                type: "CurrentQuestComponent"
                fields: ({ resourceWidget: resource, titleText: title, questProgressSlider: delivered,
                           questProgressWithAssigmentSlider: coming, timerGroup: timer, progressAnimationObject: moving })
            }
            Row {
                id: headline
                width: parent.width
                height: 52
                spacing: 10
                Label { id: title; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                Item {
                    id: resource
                    width: 260
                    height: parent.height
                    Script { type: "ResourceWidget"; fields: ({ uiIcon: resourceIcon, amount: amount, enoughResourceIndicator: enough }) }
                    AddressableIcon { id: resourceIcon; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
                    Label { id: amount; x: 52; height: parent.height; width: parent.width - 52 - 32; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 22 }
                    Icon { id: enough; key: "Icon_Check"; width: 28; height: 28; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Row {
                anchors.right: parent.right
                height: headline.height
                spacing: 6
                Icon {
                    id: moving
                    key: "Icon_Train"
                    width: 36
                    height: 36
                    anchors.verticalCenter: parent.verticalCenter
                    SequentialAnimation on x {
                        running: moving.visible
                        loops: Animation.Infinite
                        NumberAnimation { from: -6; to: 6; duration: 600; easing.type: Easing.InOutQuad }
                        NumberAnimation { from: 6; to: -6; duration: 600; easing.type: Easing.InOutQuad }
                    }
                }
                Label { id: timer; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            }
            Item {
                y: headline.height + 10
                width: parent.width
                height: 22
                MeterFill { id: coming; anchors.fill: parent; fill: Theme.go }
                MeterFill { id: delivered; anchors.fill: parent; fill: Theme.gold; track: "transparent" }
            }
        }

        // The reward and what the player can do.
        Item {
            x: Theme.spacing
            y: current.y + current.height
            width: parent.width - 2 * Theme.spacing
            height: parent.height - y - Theme.lipHeight - Theme.gap
            Item {
                id: rewards
                width: parent.width - actions.width - Theme.gap
                height: parent.height
                Script { type: "QuestRewardsComponent"; fields: ({ questStationRewardWidget: rewardWidget }) }
                Item {
                    id: rewardWidget
                    anchors.fill: parent
                    Script { type: "QuestStationRewardWidget"; fields: ({ rewardContainer: rewardRow }) }
                    // A task that pays more than the space beside the button holds shows its rewards smaller, rather
                    // than under the button, from the same left edge; scaled about its centre, as the game reckons.
                    // As high as the space: a spawned reward stands at the row's middle, which a row of no height
                    // would put at its top, over the bars.
                    Row {
                        id: rewardRow
                        readonly property string kind: "Group"
                        height: parent.height
                        x: -width * (1 - scale) / 2
                        spacing: 4
                        scale: width > parent.width ? parent.width / width : 1
                    }
                }
            }
            Item {
                id: actions
                anchors.right: parent.right
                width: 220
                height: parent.height
                GameButton {
                    id: claim
                    objectName: "QuestLogClaim"
                    anchors.centerIn: parent
                    width: parent.width
                    variant: "collect"
                    Label {
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: -Theme.lipHeight / 2
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/QuestLogView/Claim" }) }
                    }
                }
                GameButton {
                    id: details
                    objectName: "QuestLogDetails"
                    anchors.centerIn: parent
                    width: parent.width
                    variant: "premium"
                }
                Row {
                    id: done
                    anchors.centerIn: parent
                    spacing: 8
                    Icon { key: "Icon_Check"; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.go
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "QuestLog/Screen/Done" }) }
                    }
                }
            }
        }
    }

    // A quest of the map's main storyline is framed in gold.
    Rectangle {
        id: mainFrame
        anchors.fill: parent
        anchors.bottomMargin: -2
        radius: Theme.radius
        color: "transparent"
        border.width: 5
        border.color: Theme.gold
    }
}
