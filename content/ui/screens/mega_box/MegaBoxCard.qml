import QtQuick
import Lumex
import Lumex.Widgets

// One stage of the mega box: its number, name and coins, and by its state a tick, a lock, the wait for the next video,
// or the claim after one.
Item {
    id: root
    width: 280
    height: 400

    Script {
        type: "MegaBoxStagePoolable"
        fields: ({ icon: icon, titleText: title, stageText: stage, rewardText: reward, claimAdsBtn: claim,
                   completed: tick, completedOverlay: overlay, locked: lock, timerContainer: timer, timerTxt: timerText })
    }

    Card {
        anchors.fill: parent
        Column {
            x: Theme.gap
            y: Theme.gap
            width: parent.width - 2 * Theme.gap
            spacing: 6
            Row {
                spacing: Theme.gap / 2
                anchors.horizontalCenter: parent.horizontalCenter
                RoundedBox {
                    width: 44
                    height: 44
                    radius: 22
                    color: Theme.gold
                    Label { id: stage; anchors.centerIn: parent; color: Theme.onColour; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
                }
                Label { id: title; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            }
            AddressableIcon { id: icon; width: 120; height: 120; anchors.horizontalCenter: parent.horizontalCenter }
            Heading { id: reward; width: parent.width; horizontalAlignment: Text.AlignHCenter; font.pixelSize: Theme.textSize; wrapMode: Text.NoWrap; fontSizeMode: Text.HorizontalFit; minimumPixelSize: 22 }
        }
        // A claimed stage fades behind its tick.
        RoundedBox { id: overlay; anchors.fill: parent; radius: Theme.radius; color: Qt.rgba(Theme.card.r, Theme.card.g, Theme.card.b, 0.6) }
        Item {
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            height: Theme.controlHeight
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            GameButton {
                id: claim
                objectName: "MegaBoxStageClaim"
                anchors.fill: parent
                variant: "premium"
                Row {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: -Theme.lipHeight / 2
                    spacing: 8
                    Label {
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/MegaBox/Claim" }) }
                    }
                    Icon { key: "Icon_WatchAds"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                }
            }
            Row {
                id: timer
                anchors.centerIn: parent
                spacing: 8
                Icon { key: "Icon_Clock"; width: 40; height: 40; anchors.verticalCenter: parent.verticalCenter }
                Label { id: timerText; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; wrapMode: Text.NoWrap }
            }
            Icon { id: lock; key: "Icon_Lock"; width: 56; height: 56; anchors.centerIn: parent }
            Icon { id: tick; key: "Icon_Check"; width: 64; height: 64; anchors.centerIn: parent }
        }
    }
}
