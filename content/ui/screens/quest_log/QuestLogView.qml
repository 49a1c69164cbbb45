import QtQuick
import Lumex
import Lumex.Widgets

// The quest log: a card per quest giver of the map in rows, the toggle that adds the tasks already done, the warehouse
// and the close at the top right. It fills the window.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "QuestLogView"
        fields: ({ closeScreenBtn: close, questLogCardContainer: cards, questToggle: toggle, questToggleLabel: toggleLabel,
                   warehouseWidgetController: warehouse })
    }

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0; color: Theme.tray }
            GradientStop { position: 1; color: Theme.trayLip }
        }
        MouseArea { anchors.fill: parent }
    }

    Row {
        id: titleRow
        x: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Icon { key: "Icon_Quests"; width: 64; height: 64; anchors.verticalCenter: parent.verticalCenter }
        Heading {
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/MainScreen/Quests" }) }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.rightMargin: Theme.spacing
        y: Theme.spacing
        height: Theme.controlHeight
        spacing: Theme.gap
        Label {
            id: toggleLabel
            objectName: "QuestLogToggleLabel"
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.onColour
            wrapMode: Text.NoWrap
        }
        Toggle { id: toggle; objectName: "QuestLogShowDone"; anchors.verticalCenter: parent.verticalCenter }
        Item { width: Theme.gap; height: 1 }
        WarehouseBar { id: warehouse; anchors.verticalCenter: parent.verticalCenter }
        IconButton { id: close; objectName: "QuestLogClose"; anchors.verticalCenter: parent.verticalCenter;
            Script { type: "OnboardingButtonLift" }
            Script { type: "UIButton"; fields: ({ activationListener: close }) }
        }
    }

    ScrollView {
        id: scroll
        x: Theme.spacing
        y: titleRow.y + titleRow.height + Theme.spacing
        width: parent.width - 2 * Theme.spacing
        height: parent.height - y
        contentWidth: width
        contentHeight: cards.height + Theme.spacing
        flickableDirection: Flickable.VerticalFlick
        Flow {
            id: cards
            readonly property string kind: "Group"
            // As many columns of cards as the width holds, and no more than there are cards, so that a short first
            // row stands in the middle rather than at the left.
            readonly property int columns: Math.max(1, Math.floor((scroll.width + Theme.spacing) / (560 + Theme.spacing)))
            readonly property int used: Math.max(1, Math.min(columns, visibleChildren.length))
            width: used * 560 + (used - 1) * Theme.spacing
            x: (scroll.width - width) / 2
            spacing: Theme.spacing
        }
    }
}
