import QtQuick
import Lumex
import Lumex.Widgets

// One personal quest: what it asks, how far the player is, its reward, and claim or done.
// Code shows and hides each part of the card's state whenever it sets the card up, so none starts hidden here: a card
// made under a list not yet shown would otherwise keep a part hidden that code shows.
Item {
    id: root
    width: 560
    height: 250

    Script {
        type: "PersonalQuestPoolable"
        fields: ({ rewardWidget: reward, progressText: progress, description: description, titleText: title,
                   questProgressSlider: bar, claimBtn: claim, completedMarker: done })
    }

    Card {
        anchors.fill: parent
        Column {
            x: Theme.spacing
            y: Theme.gap
            width: parent.width - 2 * Theme.spacing
            spacing: 6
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
                Script { type: "ResourceWidget"; fields: ({ uiIcon: rewardIcon, amount: rewardAmount }) }
                AddressableIcon { id: rewardIcon; width: 56; height: 56; anchors.verticalCenter: parent.verticalCenter }
                Label { id: rewardAmount; x: 66; height: parent.height; font.pixelSize: Theme.largeTextSize; wrapMode: Text.NoWrap }
            }
            GameButton {
                id: claim
                objectName: "PersonalQuestClaim"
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
            Row {
                id: done
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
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
