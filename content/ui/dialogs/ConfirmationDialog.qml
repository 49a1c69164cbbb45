import QtQuick
import Lumex
import Lumex.Widgets

// A question with up to three answers, the positive one last.
Item {
    anchors.fill: parent

    Script {
        type: "ConfirmationDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, messageText: message,
                   positiveButton: positive, neutralButton: neutral, negativeButton: negative })
    }

    DialogFrame {
        id: frame
        cardWidth: 960
        cardHeight: 560

        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: answers.top
            anchors.bottomMargin: Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.largeTextSize
        }
        Row {
            id: answers
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton { id: negative; colour: Theme.stop; width: 260 }
            GameButton { id: neutral; colour: Theme.neutral; width: 260 }
            GameButton { id: positive; colour: Theme.go; width: 260 }
        }
    }
}
