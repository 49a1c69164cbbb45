import QtQuick
import Lumex
import Lumex.Widgets

// One achievement: its icon and stage, what the stage asks, how far the player is, the stage's reward and its claim,
// after a video for those that pay so.
// Code shows and hides each part of the card's state whenever it sets the card up, so none starts hidden here: a card
// made under a list not yet shown would otherwise keep a part hidden that code shows.
Item {
    id: root
    width: 560
    height: 280

    Script {
        type: "AchievementPoolable"
        fields: ({ adsRewardWidget: adsReward, rewardWidget: reward, progressText: progress, description: description,
                   titleText: title, stageText: stage, questProgressSlider: bar, claimBtn: claim, claimAdsBtn: claimAds,
                   achievementIcon: icon })
    }

    Card {
        anchors.fill: parent
        Item {
            id: badge
            x: Theme.spacing
            y: Theme.gap
            width: 112
            height: 112
            Rectangle { anchors.fill: parent; radius: width / 2; color: Theme.track }
            AddressableIcon { id: icon; anchors.fill: parent; anchors.margins: 14 }
            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 44
                height: 44
                radius: 22
                color: Theme.gold
                border.color: Theme.card
                border.width: 4
                Label { id: stage; anchors.centerIn: parent; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            }
        }
        Column {
            x: badge.x + badge.width + Theme.gap
            y: Theme.gap
            width: parent.width - x - Theme.spacing
            spacing: 4
            Label { id: title; width: parent.width; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap; elide: Text.ElideRight }
            Heading {
                id: description
                width: parent.width
                height: 52
                font.pixelSize: Theme.largeTextSize
                wrapMode: Text.NoWrap
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 22
            }
            Item {
                width: parent.width
                height: 40
                MeterFill { id: bar; width: parent.width - 140; height: 22; anchors.verticalCenter: parent.verticalCenter }
                Label { id: progress; anchors.right: parent.right; anchors.verticalCenter: parent.verticalCenter; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap }
            }
        }
        Item {
            x: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            height: Theme.controlHeight
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            Item {
                id: reward
                width: 220
                height: parent.height
                visible: claim.visible
                Script { type: "ResourceWidget"; fields: ({ uiIcon: rewardIcon, amount: rewardAmount }) }
                AddressableIcon { id: rewardIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label { id: rewardAmount; x: 66; height: parent.height; font.pixelSize: Theme.largeTextSize; wrapMode: Text.NoWrap }
            }
            Item {
                id: adsReward
                width: 220
                height: parent.height
                visible: claimAds.visible
                Script { type: "ResourceWidget"; fields: ({ uiIcon: adsRewardIcon, amount: adsRewardAmount }) }
                AddressableIcon { id: adsRewardIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label { id: adsRewardAmount; x: 66; height: parent.height; font.pixelSize: Theme.largeTextSize; wrapMode: Text.NoWrap }
            }
            GameButton {
                id: claim
                objectName: "AchievementClaim"
                anchors.right: parent.right
                width: 220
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
                id: claimAds
                objectName: "AchievementClaimVideo"
                anchors.right: parent.right
                width: 220
                variant: "premium"
                iconKey: "Icon_WatchAds"
            }
        }
    }
}
