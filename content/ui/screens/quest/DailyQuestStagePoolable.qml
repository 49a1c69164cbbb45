import QtQuick
import Lumex
import Lumex.Widgets

// One day of the login track: its day, its reward, and whether it is claimed, ready, counting down or locked.
// Code shows and hides each part of the card's state whenever it sets the card up, so none starts hidden here: a card
// made under a list not yet shown would otherwise keep a part hidden that code shows.
Item {
    id: root
    width: 220
    height: 300

    Script {
        type: "DailyLoginPoolable"
        fields: ({ addressableImageSmall: smallImage, addressableImageBig: bigImage, stageTxt: day, amountTxt: amount,
                   claimBtn: claim, completedObject: done, lockedObject: locked, timerContainer: timer, timerTxt: timerText })
    }

    Card {
        anchors.fill: parent
        colour: claim.visible ? Theme.gold : Theme.card
        Label {
            id: day
            y: Theme.gap
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            color: Theme.muted
            font.pixelSize: Theme.smallTextSize
            wrapMode: Text.NoWrap
        }
        Item {
            id: picture
            y: 60
            width: parent.width
            height: 100
            IconStrokeGroup { id: smallImage; width: 88; height: 88; anchors.centerIn: parent }
            AddressableIcon { id: bigImage; width: 100; height: 100; anchors.centerIn: parent }
        }
        Heading {
            id: amount
            y: picture.y + picture.height + 4
            width: parent.width
            height: 48
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
            wrapMode: Text.NoWrap
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 22
        }
        Item {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap
            x: Theme.gap
            width: parent.width - 2 * Theme.gap
            height: 76
            GameButton {
                id: claim
                objectName: "DailyLoginClaim"
                anchors.fill: parent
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
                id: timer
                anchors.centerIn: parent
                spacing: 6
                Icon { key: "Icon_Clock"; width: 32; height: 32; anchors.verticalCenter: parent.verticalCenter }
                Label { id: timerText; anchors.verticalCenter: parent.verticalCenter; color: Theme.muted; font.pixelSize: Theme.smallTextSize; wrapMode: Text.NoWrap }
            }
            Icon { id: locked; key: "Icon_Lock"; width: 48; height: 48; anchors.centerIn: parent }
        }
    }
    // A day claimed lies shaded, with a check where its button stood, so that its reward still shows.
    Item {
        id: done
        anchors.fill: parent
        RoundedBox { anchors.fill: parent; radius: Theme.radius; color: Theme.shade }
        Icon {
            key: "Icon_Check"
            width: 72
            height: 72
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            anchors.bottomMargin: Theme.lipHeight + Theme.gap + 2
        }
    }
}
