import QtQuick
import Lumex
import Lumex.Widgets

// Asks for a rating: a row of stars to pick from and a rate button; during the store's review a word of thanks
// stands in for the stars. As a plain dialog only the rate and close buttons show.
Item {
    anchors.fill: parent

    Script {
        type: "RateUsPopup"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, rateButton: rate, starsContent: stars,
                   noStarsMessage: thanks })
    }
    Script {
        type: "RateUsView"
        fields: ({ rateButton: rate, closeButton: frame.closeButton, starsContent: stars, noStarsMessage: thanks,
                   stars: [star0, star1, star2, star3, star4], callToActionStar: pulse,
                   headerText: frame.heading })
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 470

        Label {
            id: question
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.largeTextSize
            Script { type: "LocalizedTextSetterUI"; fields: ({ textId: "UI/Popup/RateUs/Question" }) }
        }
        Row {
            id: stars
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.top: question.bottom
            anchors.topMargin: Theme.spacing
            spacing: Theme.gap
            StarButton { id: star0 }
            StarButton { id: star1 }
            StarButton { id: star2 }
            StarButton { id: star3 }
            StarButton { id: star4 }
        }
        Label {
            id: thanks
            visible: false
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: question.bottom
            anchors.topMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.muted
            Script { type: "LocalizedTextSetterUI"; fields: ({ textId: "UI/Popup/RateUs/Thanks" }) }
        }
        GameButton {
            id: rate
            objectName: "rate"
            width: 340
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            // Pulses to draw the eye to the button.
            Icon {
                id: pulse
                key: "Icon_LevelStar_Gold"
                width: 52
                height: 52
                x: Theme.gap
                y: (parent.height - Theme.lipHeight - height) / 2
            }
            Label {
                anchors.centerIn: parent
                anchors.verticalCenterOffset: -Theme.lipHeight / 2
                color: Theme.onColour
                wrapMode: Text.NoWrap
                Script { type: "LocalizedTextSetterUI"; fields: ({ textId: "UI/Popup/RateUs/Rate" }) }
            }
        }
    }

    // A star to pick: gold from the first up to the one picked, an outline after it.
    component StarButton: Button {
        id: face
        property bool lit: false
        width: 120
        height: 120
        colour: "transparent"
        caption.visible: false
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
        Icon {
            anchors.fill: parent
            key: "Icon_LevelStar_Gold"
            grey: !face.lit
            opacity: face.lit ? 1 : 0.6
            scale: face.pressed ? 0.92 : 1
        }
    }
}
