import QtQuick
import Lumex
import Lumex.Widgets

// The privacy choices: a switch for each service that may receive data, and three ways to decide.
Item {
    objectName: "ConsentSettingsDialog"
    anchors.fill: parent

    Script {
        type: "ConsentSettingsDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, messageText: message,
                   rowsContainer: rows, acceptAllButton: acceptAll, denyAllButton: denyAll, saveButton: save })
    }

    DialogFrame {
        id: frame
        closable: false
        cardWidth: 1100
        // As tall as its services need, up to a height past which they scroll.
        cardHeight: Math.min(600, 330 + rows.height)

        Label {
            id: message
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            font.pixelSize: Theme.textSize
        }
        ScrollView {
            id: rowsView
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: message.bottom
            anchors.topMargin: Theme.spacing
            anchors.bottom: answers.top
            anchors.bottomMargin: Theme.spacing
            contentHeight: rows.height
            Column {
                id: rows
                width: rowsView.width
                spacing: Theme.gap
            }
        }
        Row {
            id: answers
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: Theme.spacing
            GameButton { id: denyAll; objectName: "denyAll"; colour: Theme.premium; width: 300 }
            GameButton { id: acceptAll; objectName: "acceptAll"; colour: Theme.premium; width: 300 }
            GameButton { id: save; objectName: "save"; colour: Theme.go; width: 300 }
        }
    }
}
