import QtQuick
import Lumex
import Lumex.Widgets

// What one wheel's tiles pay, each with its chance.
Item {
    anchors.fill: parent

    Script {
        type: "FortuneWheelRewardsPreviewDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, previewComponentsParent: rows })
    }

    DialogFrame {
        id: frame
        cardWidth: 900
        cardHeight: 860
        ScrollView {
            anchors.fill: parent
            contentWidth: width
            contentHeight: rows.height
            flickableDirection: Flickable.VerticalFlick
            Column {
                id: rows
                width: parent.width
                spacing: 8
            }
        }
    }
}
