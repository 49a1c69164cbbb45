import QtQuick
import Lumex
import Lumex.Widgets

// The privacy question of a first start: accepting and denying look alike, and more options lead to the choices.
Item {
    objectName: "ConsentBannerDialog"
    anchors.fill: parent

    Script {
        type: "ConsentBannerDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, messageText: message,
                   acceptAllButton: acceptAll, denyAllButton: denyAll, moreOptionsButton: moreOptions })
    }

    DialogFrame {
        id: frame
        closable: false
        cardWidth: 1000
        // Low enough to leave the loading screen's title clear above it.
        cardHeight: 420

        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: answers.top
            anchors.bottomMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.largeTextSize
        }
        Row {
            id: answers
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton { id: denyAll; objectName: "denyAll"; colour: Theme.premium; width: 300 }
            GameButton { id: acceptAll; objectName: "acceptAll"; colour: Theme.premium; width: 300 }
            GameButton { id: moreOptions; objectName: "moreOptions"; colour: Theme.neutral; width: 300 }
        }
    }
}
