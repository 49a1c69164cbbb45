import QtQuick
import Lumex
import Lumex.Widgets

// An evolution that could not be paid for: the shop's train boxes and train offers bring what it takes.
Item {
    anchors.fill: parent

    Script {
        type: "TrainOffersDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, trainBoxesButton: boxes, trainOffersButton: offers })
    }

    DialogFrame {
        id: frame
        title: "Not enough to evolve"
        cardWidth: 900
        cardHeight: 440

        Label {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: parent.top
            horizontalAlignment: Text.AlignHCenter
            font.pixelSize: Theme.largeTextSize
            text: "Evolving takes parts that train boxes and train offers bring."
        }
        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
            spacing: Theme.spacing * 2
            Button { id: boxes; text: "Train boxes"; width: 320; Script { type: "UIButton" } }
            Button { id: offers; text: "Train offers"; variant: "premium"; width: 320; Script { type: "UIButton" } }
        }
    }
}
