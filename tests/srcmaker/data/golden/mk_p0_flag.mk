CFLAGS       =  \
				-I. \
				-I./sub

LDFLAGS      = -lkitwin -lX11 -lXext -lwnn -lm 

CC           =	gcc 

LINKER       =	gcc 

OBJS         =	app.o \
				mainwin.o \
				kinds.o \
				subpanel.o

PROGRAM      = app

SRCS         =	app.c \
				mainwin.c \
				kinds.c \
				./sub/subpanel.c

all:           $(PROGRAM)

$(PROGRAM):    $(OBJS)
				$(LINKER)  $(OBJS) -o $(PROGRAM) $(LDFLAGS)

clean:;        @rm -f $(OBJS) $(PROGRAM)
app.o:
				$(CC) -c $(CFLAGS) app.c
mainwin.o:
				$(CC) -c $(CFLAGS) mainwin.c
kinds.o:
				$(CC) -c $(CFLAGS) kinds.c
subpanel.o:
				$(CC) -c $(CFLAGS) ./sub/subpanel.c
