# pvpython paraview_first_picture.py NX NY NZ PICTURE
#
# The first picture of the sample box as ParaView makes it, for BM_FirstPicture/paraview: a box of NX x NY x NZ
# cubes of 1 m, each cut into six ten-node tetrahedra (ParaView's quadratic tetrahedra, the box's elements), a
# displacement field u on its nodes, and |u| on the box's surface seen from a corner with its colour legend,
# rendered and written as a PNG of 1800 x 1250. ParaView makes the mesh itself (with NumPy), so that what is timed
# is its picture of a mesh of the box's size, not the reading of another program's file.
import sys

from paraview.simple import ColorBy, CreateView, ExtractSurface, ProgrammableSource, Render, SaveScreenshot, Show

nx, ny, nz, picture = int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]

box = ProgrammableSource(OutputDataSetType='vtkUnstructuredGrid')
box.Script = '''
import numpy as np
from vtkmodules.numpy_interface import dataset_adapter as dsa
from vtkmodules.util.numpy_support import numpy_to_vtk, numpy_to_vtkIdTypeArray
from vtkmodules.vtkCommonCore import vtkPoints
from vtkmodules.vtkCommonDataModel import vtkCellArray, VTK_QUADRATIC_TETRA
nx, ny, nz = %d, %d, %d
# The nodes: the corners of the cubes and the midpoints between them, on a grid of half a metre.
mx, my, mz = 2 * nx + 1, 2 * ny + 1, 2 * nz + 1
z, y, x = np.meshgrid(np.arange(mz) * 0.5, np.arange(my) * 0.5, np.arange(mx) * 0.5, indexing='ij')
points = np.column_stack([x.ravel(), y.ravel(), z.ravel()])
# Six tetrahedra around each cube's diagonal from its corner (0, 0, 0) to (1, 1, 1), one per order of the axes.
k, j, i = np.meshgrid(np.arange(nz), np.arange(ny), np.arange(nx), indexing='ij')
base = np.column_stack([2 * i.ravel(), 2 * j.ravel(), 2 * k.ravel()])
axes = np.eye(3, dtype=np.int64) * 2
edges = [(0, 1), (1, 2), (2, 0), (0, 3), (1, 3), (2, 3)]
cells = []
for a, b, c in [(0, 1, 2), (0, 2, 1), (1, 0, 2), (1, 2, 0), (2, 0, 1), (2, 1, 0)]:
    corners = [np.zeros(3, np.int64), axes[a], axes[a] + axes[b], axes[a] + axes[b] + axes[c]]
    offsets = corners + [(corners[p] + corners[q]) // 2 for p, q in edges]
    nodes = [base + o for o in offsets]
    cells.append(np.stack([n[:, 0] + mx * (n[:, 1] + my * n[:, 2]) for n in nodes], axis=1))
connectivity = np.concatenate(cells).astype(np.int64)
count = connectivity.shape[0]
output = self.GetOutput()
vtkpoints = vtkPoints()
vtkpoints.SetData(numpy_to_vtk(points, deep=1))
output.SetPoints(vtkpoints)
cellarray = vtkCellArray()
cellarray.SetData(numpy_to_vtkIdTypeArray(np.arange(0, 10 * count + 1, 10, dtype=np.int64), deep=1),
                  numpy_to_vtkIdTypeArray(connectivity.ravel(), deep=1))
output.SetCells(VTK_QUADRATIC_TETRA, cellarray)
# Settlement growing with the depth below the top, spreading outwards.
depth = nz - points[:, 2]
u = np.column_stack([points[:, 0] - nx / 2, points[:, 1] - ny / 2, -4.0 * depth]) * 0.001 * depth[:, None]
dsa.WrapDataObject(output).PointData.append(u, 'u')
''' % (nx, ny, nz)

surface = ExtractSurface(Input=box)
view = CreateView('RenderView')
view.ViewSize = [1800, 1250]
display = Show(surface, view)
ColorBy(display, ('POINTS', 'u', 'Magnitude'))
display.RescaleTransferFunctionToDataRange(True)
display.SetScalarBarVisibility(view, True)
view.CameraPosition = [-1.5 * nx, -1.5 * ny, 2.5 * nz]
view.CameraFocalPoint = [nx / 2, ny / 2, nz / 2]
view.CameraViewUp = [0, 0, 1]
view.ResetCamera()
Render(view)
SaveScreenshot(picture, view, ImageResolution=[1800, 1250])
print('cells', box.GetDataInformation().GetNumberOfCells())
