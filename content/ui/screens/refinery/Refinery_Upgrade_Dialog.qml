import QtQuick
import Lumex
import Lumex.Widgets

// Raises the refinery one level: the level step, the time one run takes at each, and the price.
Item {
    anchors.fill: parent

    Script {
        type: "UpgradeRefineryDialog"
        fields: ({ cancel: frame.closeButton, headerText: frame.heading, confirmButtonWithIcon: price,
                   currentLevelText: levelNow, nextLevelText: levelNext, currentProductionTime: timeNow,
                   nextProductionTime: timeNext })
    }

    DialogFrame {
        id: frame
        cardWidth: 820
        cardHeight: 480
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/Mine/Upgrade" }) }
            font.pixelSize: Theme.headingSize
        }

        Grid {
            anchors.centerIn: parent
            anchors.verticalCenterOffset: -Theme.spacing
            columns: 4
            columnSpacing: Theme.spacing
            rowSpacing: Theme.gap
            verticalItemAlignment: Grid.AlignVCenter
            Icon { key: "Icon_Upgrade"; width: 48; height: 48 }
            Label { id: levelNow; wrapMode: Text.NoWrap; font.pixelSize: Theme.largeTextSize }
            Icon { key: "Icon_ArrowRight"; width: 40; height: 40 }
            Label { id: levelNext; wrapMode: Text.NoWrap; color: Theme.go; font.pixelSize: Theme.largeTextSize }
            Icon { key: "Icon_Clock"; width: 48; height: 48 }
            Label { id: timeNow; wrapMode: Text.NoWrap; font.pixelSize: Theme.largeTextSize }
            Icon { key: "Icon_ArrowRight"; width: 40; height: 40 }
            Label { id: timeNext; wrapMode: Text.NoWrap; color: Theme.go; font.pixelSize: Theme.largeTextSize }
        }
        PriceButton {
            id: price
            colour: Theme.go
            anchors.horizontalCenter: parent.horizontalCenter
            anchors.bottom: parent.bottom
        }
    }
}
