import QtQuick
import Lumex

// Why a train cannot be upgraded now.
Item {
    anchors.fill: parent

    Script { type: "CantUpgradeTrainDialog"; fields: ({ cancel: frame.closeButton, headerText: frame.heading, textMesh: message }) }

    DialogFrame {
        id: frame
        cardWidth: 800
        cardHeight: 400
        Label {
            id: message
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.pixelSize: Theme.largeTextSize
        }
    }
}
