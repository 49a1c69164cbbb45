import QtQuick
import Lumex
import Lumex.Widgets
import "parts"

// The warehouse: its level and room with the upgrade on the left, what it holds on the right.
Item {
    id: root
    anchors.fill: parent

    Script {
        type: "WarehouseView"
        fields: ({ closeButton: close, infoWidget: info, currencyWidgetController: topBar, generalInfo: empty,
                   warehouseInventoryWidget: inventory })
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.shade
        MouseArea { anchors.fill: parent }
    }

    // On a screen wider than 16:9 the two cards keep their 16:9 width, centred, with the map on either side.
    readonly property real cardsWidth: Math.min(width - 2 * Theme.spacing, 1920 - 2 * Theme.spacing)

    Card {
        id: info
        x: (root.width - root.cardsWidth) / 2
        y: 130
        width: 600
        height: parent.height - y - Theme.spacing

        Script {
            type: "WarehouseInfoWidget"
            fields: ({ levelNumberText: level, capacityCurrentText: used, capacityAllText: total,
                       capacitySlider: bar, upgradeButton: upgrade, upgradeButtonTextStyleChanger: upgradeStyle,
                       maxLevelInfoButton: maxLevel })
        }

        Column {
            anchors.fill: parent
            anchors.margins: Theme.spacing
            anchors.bottomMargin: Theme.spacing + Theme.lipHeight
            spacing: Theme.gap

            Row {
                spacing: Theme.gap
                Icon {
                    key: "Icon_Base_Capacity"
                    width: 96
                    height: 96
                }
                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 4
                    Heading {
                        Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/WarehouseView/Title" }) }
                    }
                    Row {
                        spacing: 8
                        Label {
                            color: Theme.muted
                            wrapMode: Text.NoWrap
                            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/WarehouseView/LevelLabel" }) }
                        }
                        Label { id: level; color: Theme.muted; wrapMode: Text.NoWrap }
                    }
                }
            }
            Item { width: 1; height: Theme.gap }
            Item {
                width: parent.width
                height: 44
                Label {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    color: Theme.muted
                    wrapMode: Text.NoWrap
                    Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/WarehouseView/InUse" }) }
                }
                Row {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 6
                    Label { id: used; wrapMode: Text.NoWrap }
                    Label { text: "/"; wrapMode: Text.NoWrap }
                    Label { id: total; wrapMode: Text.NoWrap }
                }
            }
            CapacityBar {
                id: bar
                width: parent.width
            }
            Item { width: 1; height: Theme.spacing }
            Button {
                id: upgrade
                width: parent.width
                caption.visible: false
                Script {
                    type: "UIIconStrokeSectionsButton"
                    fields: ({ label: upgradeLabel, firstIcon: gainIcon, firstLabel: gainLabel, secondIcon: costIcon,
                               secondLabel: costLabel })
                }
                Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
                Row {
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: (upgrade.pressed ? Theme.lipHeight / 2 : 0) - Theme.lipHeight / 2
                    spacing: Theme.gap / 2
                    Label {
                        id: upgradeLabel
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                    }
                    IconStrokeGroup { id: gainIcon; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
                    Label {
                        id: gainLabel
                        anchors.verticalCenter: parent.verticalCenter
                        color: Theme.onColour
                        wrapMode: Text.NoWrap
                    }
                    Item { width: Theme.gap; height: 1 }
                    IconStrokeGroup { id: costIcon; width: 44; height: 44; anchors.verticalCenter: parent.verticalCenter }
                    StyledLabel {
                        id: costLabel
                        anchors.verticalCenter: parent.verticalCenter
                        textStyle: "Light"
                        wrapMode: Text.NoWrap
                        Script {
                            id: upgradeStyle
                            type: "TextStyleChanger"
                            fields: ({ textComponent: costLabel,
                                       stylesData: [{ StyleName: "Light", ColorState: "Normal" },
                                                    { StyleName: "Error", ColorState: "Error" }] })
                        }
                    }
                }
            }
            Rectangle {
                id: maxLevel
                visible: false
                width: parent.width
                height: Theme.controlHeight
                radius: Theme.radius
                color: Theme.track
                Script { type: "InfoMaxLevel"; fields: ({ label: maxLevelLabel }) }
                Label {
                    id: maxLevelLabel
                    anchors.centerIn: parent
                    width: parent.width - 2 * Theme.gap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.muted
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Card {
        id: holdings
        anchors.left: info.right
        anchors.leftMargin: Theme.spacing
        width: root.cardsWidth - info.width - Theme.spacing
        y: 130
        height: parent.height - y - Theme.spacing

        Heading {
            id: holdingsTitle
            x: Theme.spacing
            y: Theme.spacing
            width: parent.width - 2 * Theme.spacing
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/WarehouseView/InStore" }) }
        }
        Flow {
            id: items
            anchors.top: holdingsTitle.bottom
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.margins: Theme.spacing
            spacing: Theme.spacing
            Script {
                id: inventory
                type: "WarehouseInventoryWidget"
                fields: ({ resourcesContainer: items, currenciesInInventoryIds: [] })
            }
        }
        Label {
            id: empty
            anchors.centerIn: parent
            width: parent.width - 4 * Theme.spacing
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.muted
            Script { type: "LocalizedUiText"; fields: ({ localizedStringKey: "UI/States/WarehouseView/Empty" }) }
        }
    }

    CurrencyBar {
        id: topBar
        objectName: "CurrencyWidgets"
        currencies: [10, 9]
        anchors.right: close.left
        anchors.rightMargin: Theme.spacing
        anchors.verticalCenter: close.verticalCenter
    }

    IconButton {
        id: close
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Theme.spacing
        Script { type: "UIButton" }
        Script { type: "SfxTrigger"; fields: ({ clipKey: "Sfx_Click" }) }
    }
}
