import QtQuick
import Lumex
import Lumex.Widgets

// The screen of a branch office: its card says what buying the office does, in two titles with a line under each,
// above the button with the price; the top bar shows the warehouse and the coins.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "BranchOfficeView"
        fields: ({ animator: frame.animator, closeButton: frame.closeButton, currencyWidgetController: frame.currencies,
                   warehouseWidgetController: frame.warehouse, unlockBranchOfficeButton: unlock,
                   title1: title1, description1: description1, title2: title2, description2: description2 })
    }

    DestinationFrame {
        id: frame
        cardHeight: column.height + 2 * Theme.spacing + Theme.lipHeight

        Column {
            id: column
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            spacing: Theme.gap / 2

            Heading { id: title1; width: parent.width; wrapMode: Text.WordWrap }
            Label { id: description1; width: parent.width; color: Theme.muted; wrapMode: Text.WordWrap }
            Item { width: 1; height: Theme.gap / 2 }
            Heading { id: title2; width: parent.width; wrapMode: Text.WordWrap }
            Label { id: description2; width: parent.width; color: Theme.muted; wrapMode: Text.WordWrap }
            Item { width: 1; height: Theme.gap }
            PriceButton { id: unlock; width: parent.width }
        }
    }
}
